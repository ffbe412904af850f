// The bullets that carry melee blows: they draw nothing, strike the target
// the melee states chose and add the slash-hit visuals.
#pragma once

#include "game/units/SimpleBullet.h"

// A blade's blow: on its first update the blade's segment between the
// current weapon's nodes 0 and 1 strikes the target, and the bullet ends.
class BladeTrackFakeBullet : public SimpleBullet {
public:
    BladeTrackFakeBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                         const D3DXVECTOR3& velocity, ICommandUnit* target);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override {}
    void draw() override {}

private:
    ICommandUnit* target;  // not owned
};

// A heat rod's blow: strikes once the whip's reach starts to shrink (its
// cycle has wrapped) or after 0.8 s, while the shooter and target stand.
class HeatRodTrackFakeBullet : public SimpleBullet {
public:
    static constexpr float kStrikeAge = 0.8f;

    HeatRodTrackFakeBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                           const D3DXVECTOR3& velocity, ICommandUnit* target);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override {}
    void draw() override {}

private:
    ICommandUnit* target;  // not owned
    float lastRodPhase = 0;
};
