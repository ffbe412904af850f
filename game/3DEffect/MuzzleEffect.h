// The machine gun's muzzle flash: a strip along the barrel and a square that
// faces the camera just ahead of the muzzle, both rebuilt with fresh random
// sizes and pictures at every snapshot so that the flash flickers. Lives a
// set time of logic time; drawn additively in the translucent pass.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"

#include <d3dx9math.h>

class ICommandUnit;
struct WeaponSpec;

class MuzzleEffect : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // The shooter and weapon are not used; direction is the unit firing
    // direction, lifetime in seconds.
    MuzzleEffect(ICommandUnit* shooter, const WeaponSpec* weapon, const D3DXVECTOR3& position,
                 const D3DXVECTOR3& direction, float lifetime);

    bool isFinished() const override { return finished; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Main thread: both quads from the current render camera's eye.
    void onSnapshot() override;
    void drawTranslucent() override;

    float getFrontSize() const { return frontSize; }
    const BillboardVertex* getSideQuad() const { return sideQuad; }
    const BillboardVertex* getFrontQuad() const { return frontQuad; }

private:
    void buildSideFlash(const D3DXVECTOR3& toMuzzle);
    void buildFrontFlash(const D3DXVECTOR3& toMuzzle);

    float halfWidth = 6;
    float length = 17;
    D3DXVECTOR3 position;
    D3DXVECTOR3 tip;
    D3DXVECTOR3 direction;
    float timer = 0;
    float lifetime;
    float frontSize = 0;
    bool finished = false;
    BillboardVertex sideQuad[4] = {};
    BillboardVertex frontQuad[4] = {};
};
