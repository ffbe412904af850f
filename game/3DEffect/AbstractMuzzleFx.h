// The base of the muzzle effects that draw the shared fire and smoke
// animations: it keeps the shot's shooter, weapon, start and direction and
// makes sure the share resource is loaded.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

class ICommandUnit;
class MuzzleShareResource;
struct WeaponSpec;

class AbstractMuzzleFx : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // Loads the share resource when the battle set-up has not.
    AbstractMuzzleFx(ICommandUnit* shooter, const WeaponSpec* weapon, const D3DXVECTOR3& position,
                     const D3DXVECTOR3& direction);

    bool isFinished() const override { return finished; }
    void draw() override {}

protected:
    bool finished = false;
    float timer = 0;
    ICommandUnit* shooter;       // not owned
    const WeaponSpec* weapon;    // not owned
    D3DXVECTOR3 position;
    D3DXVECTOR3 direction;
    MuzzleShareResource* shared;  // not owned
};
