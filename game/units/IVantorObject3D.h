// The drawable model of one battle unit, as the unit and the battle's other
// parts see it: a model (IObject3D) whose own four draws do nothing, since a
// unit is drawn through the unit-taking draws below; a pose supplier
// (IPoseControle) through which its body's node tree is drawn; and the
// model's own lock (CriticalSection).
//
// The pose record (weapon pitch, the two key frames, torso yaw) may be read
// and written from any thread; each value is read and written whole.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/models/IObject3D.h"
#include "commonlib/models/IPoseControle.h"

#include <d3dx9math.h>

#include <atomic>
#include <cstdint>

class ICommandUnit;

class IVantorObject3D : public QZCommonLib::IObject3D,
                        public QZCommonLib::IPoseControle,
                        public QZCommonLib::CriticalSection {
public:
    ~IVantorObject3D() override = default;

    // ------------------------------------------------------------ 1-4: the model's own draws
    // Nothing: the unit is drawn through draw, drawShadowVolumes(unit),
    // drawKeepMaterial and the translucent pass.

    void drawPosed(QZCommonLib::IPoseControle*) override {}
    void drawAtFrame(int32_t) override {}
    void drawShadowVolumes(QZCommonLib::IPoseControle*) override {}
    void drawPosedKeepMaterial(QZCommonLib::IPoseControle*) override {}

    // ------------------------------------------------------------ 7-11: the unit's model

    // Main thread, under the unit's lock, inside the unit's place and
    // heading: every part posed by the unit.
    virtual void draw(ICommandUnit* unit) = 0;
    virtual void drawShadowVolumes(ICommandUnit* unit) = 0;
    virtual void drawKeepMaterial(ICommandUnit* unit) = 0;
    // Logic thread: the matrix, in the unit's model space, of fire point
    // firePoint of the weapon in slot (-1 the current one, 4 and above slot
    // 0) as it stands at that weapon's fire frame.
    virtual D3DXMATRIX* getFireMatrix(D3DXMATRIX* out, ICommandUnit* unit, int32_t firePoint, int32_t slot) = 0;
    // The current weapon's whip reach; 0 without.
    virtual float getWhipValue() = 0;

    // ------------------------------------------------------------ the pose face

    // The upper-body frame for a node of the upper body (mark 1) while that
    // frame is not 0, else the lower-body frame.
    int32_t frame(const QZCommonLib::LinkedMesh* node) override;
    static int32_t frameFor(const QZCommonLib::LinkedMesh* node, int32_t lowerFrame, int32_t upperFrame);

    // ------------------------------------------------------------ the pose record

    // Radians about the x axis of the current weapon's control node.
    float getArmPitch() const { return weaponPitch_.load(); }
    void setArmPitch(float radians) { weaponPitch_.store(radians); }
    // Radians in (-pi, pi] about the vertical axis of the body-angle node.
    float getTorsoYaw() const { return torsoYaw_.load(); }
    void setTorsoYaw(float radians) { torsoYaw_.store(radians); }
    // The key frames of the last draw.
    int32_t getLowerFrame() const { return lowerFrame_.load(); }
    int32_t getUpperFrame() const { return upperFrame_.load(); }

protected:
    std::atomic<float> weaponPitch_{0};
    std::atomic<int32_t> lowerFrame_{0};
    std::atomic<int32_t> upperFrame_{0};
    std::atomic<float> torsoYaw_{0};
};
