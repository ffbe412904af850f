// The glowing 180 mm shell of "SCAN_FIRE", drawn as an animated six-bladed
// billboard: it flies straight (guided when it has a target), lights the
// bazooka's muzzle fire on its first update and leaves a drifting puff of
// smoke every 10 units of flight; it ends in a shell blast.
//
// update runs on the battle logic thread; onSnapshot (main thread, under the
// object list's update lock) builds the blades the draw shows.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/PluralPolygonParticle.h"
#include "game/3DEffect/UvAnimation.h"
#include "game/units/AbstractTrackableBullet.h"
#include "game/units/RangeDrop.h"

class CannonBullet180mm : public AbstractTrackableBullet, public EffectToolBox {
public:
    // The flight between two smoke puffs.
    static constexpr float kSmokeSpacing = 10;

    CannonBullet180mm(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                      const D3DXVECTOR3& velocity, ICommandUnit* target);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void draw() override {}
    void drawTranslucent() override;
    // The map marker's picture again.
    void extra() override;

    const D3DXVECTOR3& getVelocity() const { return velocity; }
    const PluralPolygonParticle& blades() const { return shellQuads; }

private:
    D3DXVECTOR3 muzzlePoint;
    D3DXVECTOR3 stepVelocity{0, 0, 0};
    RangeDrop rangeDrop;
    PluralPolygonParticle shellQuads{6};
    UvAnimation shellAnimation;
    D3DXVECTOR3 shellTranslation{0, 0, 0};
    float travel = 0;  // flown since the last smoke puff
    bool muzzleDone = false;
};

// A puff of the 180 mm shell's smoke: six animated blades along the shell's
// path that drift slowly back along it until their animation has run through.
class CannonBullet180mmSmoke : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // direction is made unit (a length of 1e-6 or less counts as 1).
    CannonBullet180mmSmoke(const D3DXVECTOR3& position, const D3DXVECTOR3& direction);

    bool isFinished() const override { return finished; }
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void draw() override {}
    void drawTranslucent() override;

    const D3DXVECTOR3& getPosition() const { return position; }
    const D3DXVECTOR3& getDirection() const { return direction; }
    float getWidth() const { return width; }

private:
    D3DXVECTOR3 direction;
    D3DXVECTOR3 position;
    PluralPolygonParticle quads{6};
    UvAnimation animation;
    D3DXVECTOR3 translation{0, 0, 0};
    float age = 0;
    bool finished = false;
    float length = 20;
    float width;
};
