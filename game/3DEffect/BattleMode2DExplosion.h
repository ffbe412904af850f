// A unit explosion on the 2D battle map: one flat flip-book square of 128 x
// 128 world units on the ground plane under the unit, drawn in the late pass
// (the top-down map view draws it; the 3D renderer never runs that pass).
#pragma once

#include "game/3DEffect/AbstractExplosionEffect.h"
#include "game/3DEffect/UvAnimation.h"

class BattleMode2DExplosion : public AbstractExplosionEffect {
public:
    explicit BattleMode2DExplosion(const D3DXVECTOR3& position);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawLate() override;

private:
    UvAnimation animation_;
    // The current cell as the last snapshot saw it.
    int32_t frame_ = 0;
    float u_ = 0, v_ = 0, cell_ = 1;
};
