// The animated base of a battle unit: its three animation channels, its
// heading and position with the copies that the logic thread publishes and
// the draw takes, and the pose it hands the unit model.
//
// Threads: the logic thread writes `position` and `heading`; at the end of
// its update it copies them to the published pair under `positionLock`; the
// main thread's snapshot copies the published pair to the drawn pair under
// the same lock. Drawing reads only the drawn pair.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/models/AnimationControler.h"
#include "commonlib/models/IPoseControle.h"

#include <d3dx9math.h>

class IVantorObject3D;

class AnimatedObject : public QZCommonLib::IPoseControle {
public:
    AnimatedObject();
    ~AnimatedObject() override;
    AnimatedObject(const AnimatedObject&) = delete;
    AnimatedObject& operator=(const AnimatedObject&) = delete;

    // ------------------------------------------------------------ pose for the model

    // The leg frame: channel 1 while the torso is reversed, else channel 0.
    int32_t frame(const QZCommonLib::LinkedMesh* node) override;
    // The root correction: the half turn while the torso is reversed, else
    // none. The model decides which of its nodes takes it.
    const D3DXMATRIX* localMatrix(const QZCommonLib::LinkedMesh* node) override;
    // None.
    const D3DXMATRIX* parentMatrix(const QZCommonLib::LinkedMesh* node) override;

    // Channel indexes of `channels`.
    static constexpr int kLegsForward = 0;
    static constexpr int kLegsBackward = 1;
    static constexpr int kUpperBody = 2;

protected:
    // The model's pose record, through which the arm pitch and the torso yaw
    // are read and written; not owned.
    IVantorObject3D* poseSource = nullptr;
    QZCommonLib::AnimationControler channels[3];
    // Guards the copies from `position` to `publishedPosition` and from there
    // to `drawnPosition`, with their headings.
    QZCommonLib::CriticalSection positionLock;

public:
    // Read directly by the session, the cards, the bullets and the effects:
    // the logic thread reads `position` and `heading`, drawing reads only the
    // drawn pair.
    float heading = 0;  // radians
    float publishedHeading = 0;
    float drawnHeading = 0;

protected:
    // Set while the torso is turned past the unit's torso turn limit.
    bool torsoReversed = false;
    // The rotation by pi about the vertical axis.
    D3DXMATRIX reverseRoot;

public:
    D3DXVECTOR3 position{0, 0, 0};
    D3DXVECTOR3 publishedPosition{0, 0, 0};
    D3DXVECTOR3 drawnPosition{0, 0, 0};
};
