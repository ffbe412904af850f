// The blasts of a missile: HitMissileExplosion above water (smoke, ring,
// column, flash and 15 debris ribbons), GeneralHitExplosionInWater below the
// surface (in the shallows a spray from the water ribbons, surface smoke, the
// 100 ribbons and a flash; deeper a ring, a column and a flash in the main
// pass). The bursts start at the first update; the ribbons fade as
// e^(-1.65 t) and the explosion lives 4 s of logic time.
//
// Threads: construction and update on the logic thread; the ribbons are bent
// at the snapshot and drawn from there on the main thread.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/Ignition.h"
#include "game/3DEffect/RibbonTrail.h"

#include <d3dx9math.h>

#include <vector>

class ICommandUnit;
struct WeaponSpec;

// What the two share: the clock, the ribbons and their fade, the bursts'
// common blocks, the impact and the units.
class MissileBlast : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    bool isFinished() const override { return finished; }
    void draw() override {}
    // The ribbons bent to the clock, when they show.
    void onSnapshot() override;
    void drawTranslucent() override;

    const std::vector<RibbonTrail>& trails() const { return trails_; }

protected:
    // direction is made unit.
    MissileBlast(ICommandUnit* shooter, ICommandUnit* target, const D3DXVECTOR3& position,
                 const D3DXVECTOR3& direction, bool ribbonsShown);
    // The clock and the ribbons' fade; finished once the clock reaches duration.
    void advance(float dt);

    float duration = 4;
    float timer = 0;
    IgnitionParam flashParams, smokeParams, ringParams, columnParams;
    D3DXVECTOR3 position, direction;
    std::vector<RibbonTrail> trails_;
    float ribbonAlpha = 1;
    bool flashSpawned = false, smokeSpawned = false, ringSpawned = false, columnSpawned = false;
    bool ribbonsShown;
    ICommandUnit* target;   // not owned; may be null
    ICommandUnit* shooter;  // not owned
    bool finished = false;
};

class HitMissileExplosion : public MissileBlast {
public:
    // target is the unit hit, null for the ground; the weapon record is not used.
    HitMissileExplosion(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec* weapon,
                        const D3DXVECTOR3& position, const D3DXVECTOR3& direction);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Also ends the blast once the ribbons have faded out.
    void onSnapshot() override;

private:
    D3DXVECTOR3 centre;
};

class GeneralHitExplosionInWater : public MissileBlast {
public:
    // Shallow at a height of -20 or more. target is the unit hit, null for the
    // ground; the weapon record is not used.
    GeneralHitExplosionInWater(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec* weapon,
                               const D3DXVECTOR3& position, const D3DXVECTOR3& direction);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    bool isShallow() const { return shallow; }

private:
    IgnitionParam sprayParams;
    bool spraySpawned = false;
    bool shallow;
};
