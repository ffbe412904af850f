// A beam shot's hit on the ground: twenty point-sprite streaks flying off
// around the beam, three in four back toward the shooter (none when the
// battle is shown as the 2D map, BattleMode 2), then a smoke burst and a
// spark burst. Everything is made at the first update, which finishes it.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/Ignition.h"

#include <d3dx9math.h>

#include <cstdint>

class ICommandUnit;
struct WeaponSpec;

class BeamHitEffect : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    static constexpr int kStreaks = 20;

    // The number and the weapon record are not used. The effect stands 5
    // units back from the impact against the direction.
    BeamHitEffect(ICommandUnit* shooter, int32_t number, const WeaponSpec* weapon, const D3DXVECTOR3& position,
                  const D3DXVECTOR3& direction);

    bool isFinished() const override { return finished; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

    const D3DXVECTOR3& getPosition() const { return position; }

private:
    void spawnStreaks(QZCommonLib::AutonomousObjectList& list);

    float duration = 2;
    float timer = 0;
    ICommandUnit* shooter;  // not owned; may be null
    bool linesSpawned = false, smokeSpawned = false, sparksSpawned = false;
    D3DXVECTOR3 position;
    D3DXVECTOR3 direction;  // as given
    IgnitionParam smokeParams, sparkParams;
    bool finished = false;
};
