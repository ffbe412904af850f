// The spark bursts of a bullet's impact on a unit: at their first update
// (logic thread) they hand their sparks to a SparkBillboardEffect, which
// they add to the object list, and are finished; they never draw. The sparks
// fly back out of the hit toward the side the bullet came from and fall.
//
// A texture set shorter than the piece needs makes no sparks.
#pragma once

#include "game/3DEffect/AbstractBulletHitEffect.h"
#include "game/3DEffect/SparkBillboardEffect.h"

// Narrow white-hot streaks: count + up to a third more, of speed s to 1.2 s.
class MachineGunHitSpark : public AbstractBulletHitEffect {
public:
    MachineGunHitSpark(const HitEffectInfo& info, float speed, int count);
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    const SparkParam& params() const { return sparkParams; }

private:
    SparkParam sparkParams;
};

// Wider, longer streaks in the shooter's side's colour, falling slowly.
class BeamRifleHitSpark : public AbstractBulletHitEffect {
public:
    BeamRifleHitSpark(const HitEffectInfo& info, float speed, int count);
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    const SparkParam& params() const { return sparkParams; }

private:
    SparkParam sparkParams;
};
