// The swelling glow at a beam weapon's muzzle: a square facing the camera
// in the shooter side's beam picture that grows to its peak, then shrinks
// away (or ends after 3 s). Updated on the logic thread; the size it draws
// with is copied at the snapshot.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

#include <cstdint>

class ICommandUnit;

class Bulge : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    struct Swell {
        float growRate, shrinkRate, peakSize, maxSize;  // per second; edge lengths
    };
    static constexpr float kLifetime = 3;

    // side 1 takes beam picture 1, any other side picture 2.
    Bulge(ICommandUnit* shooter, const D3DXVECTOR3& position, int32_t side, const Swell& swell);

    bool isFinished() const override { return finished_; }
    void draw() override {}
    // Grows by growRate (to at most maxSize) until it has reached peakSize,
    // then shrinks by shrinkRate; ends at size 0 or at its lifetime.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override { drawnSize_ = size_; }
    // Additive, facing the current render camera; nothing without the picture.
    void drawTranslucent() override;

    float getSize() const { return size_; }
    bool isShrinking() const { return shrinking_; }

private:
    D3DXVECTOR3 position_;
    int32_t side_;
    float size_ = 2;
    Swell swell_;
    bool shrinking_ = false;
    bool finished_ = false;
    float age_ = 0;
    float drawnSize_ = 2;
};
