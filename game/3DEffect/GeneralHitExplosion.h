// The blast of a shell, a grenade, a mine or a bomb where it hits: smoke, a
// dark ring of smoke along the impact direction and a flash, three Ignition
// bursts made at the first update. It draws nothing of its own and is
// finished at that update; its draw also ends it once its clock reaches 5 s.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/Ignition.h"

#include <d3dx9math.h>

class ICommandUnit;
struct WeaponSpec;

class GeneralHitExplosion : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // Neither the shooter nor the weapon record is used.
    GeneralHitExplosion(ICommandUnit* shooter, const WeaponSpec* weapon, const D3DXVECTOR3& position,
                        const D3DXVECTOR3& direction);

    bool isFinished() const override { return finished; }
    void draw() override;
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

private:
    float duration = 5;
    float timer = 0;
    IgnitionParam flashParams, smokeParams, ringParams;
    bool flashSpawned = false, smokeSpawned = false, ringSpawned = false;
    D3DXVECTOR3 position, direction;
    bool finished = false;
};
