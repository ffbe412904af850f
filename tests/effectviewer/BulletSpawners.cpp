// The bullets in the viewer: the site's shooter fires bursts through the
// bullet factories, as a firing state does, at the target and at the ground
// just past it (into the water where the place has any), seen in 3D and on
// the 2D map; the target fires beams back in the other side's colour.
#include "Spawners.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "game/units/AbstractBullet.h"
#include "game/units/BulletFactories.h"
#include "game/units/ICommandUnit.h"
#include "game/units/UnitTable.h"

#include <string>

namespace effectviewer {

namespace {

constexpr float kMuzzleHeight = 12.f;    // the stand-in's gun, above its feet
constexpr float kTargetHeight = 10.f;    // the middle of the target's body
constexpr float kPastTarget = 15.f;      // the ground shot lands this far beyond the target
constexpr float kFlightAllowance = 0.3f;  // logic seconds for the last round to arrive
constexpr float kHitAfterglow = 0.6f;     // sparks, impacts and splashes after the last round
constexpr float kSmokeAfterglow = 3.f;    // the smoke trails of the rockets
constexpr float kExtent = 170.f;          // the shooter stands 150 back

// Fires rounds one every interval from the shooter's gun toward the aim
// point, each bullet added to the list; finished after the last.
class Burst : public QZCommonLib::AutonomousObject {
public:
    Burst(int32_t factory, const WeaponSpec& weapon, ICommandUnit* shooter, ICommandUnit* target,
          const D3DXVECTOR3& aim, int rounds, float interval)
        : factory_(IBulletFactory::at(factory)), weapon_(weapon), shooter_(shooter), target_(target), aim_(aim),
          rounds_(rounds), interval_(interval) {}

    bool isFinished() const override { return fired_ >= rounds_ || factory_ == nullptr; }
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override {
        clock_ += dt;
        while (!isFinished() && clock_ >= static_cast<float>(fired_) * interval_) {
            const D3DXVECTOR3 muzzle = shooter_->position + D3DXVECTOR3(0, kMuzzleHeight, 0);
            D3DXVECTOR3 velocity = aim_ - muzzle;
            D3DXVec3Normalize(&velocity, &velocity);
            velocity *= factory_->getBulletSpeed();
            list.add(factory_->fire(shooter_, target_, weapon_, muzzle, velocity, 1));
            ++fired_;
        }
    }

private:
    IBulletFactory* factory_;
    const WeaponSpec& weapon_;
    ICommandUnit* shooter_;
    ICommandUnit* target_;
    D3DXVECTOR3 aim_;
    int rounds_;
    float interval_;
    int fired_ = 0;
    float clock_ = 0;
};

struct Gun {
    const char* name;
    int32_t factory;
    const WeaponSpec& weapon;
    int rounds;
    float interval;
    float afterglow = kHitAfterglow;

    float lifetime() const { return static_cast<float>(rounds) * interval + kFlightAllowance + afterglow; }
};

// A weapon of the viewer: little power, a range past the target.
WeaponSpec viewerWeapon(const char* name, int32_t bulletType, EffectNameHandle* muzzle = nullptr) {
    WeaponSpec w;
    w.name = name;
    w.power = 1;
    w.maxRange = 500;
    w.bulletType = bulletType;
    w.muzzleEffect = muzzle;
    return w;
}

const WeaponSpec& machineGun() {
    static const WeaponSpec weapon = viewerWeapon("viewer machine gun", 1);
    return weapon;
}

const WeaponSpec& launcher() {
    static const WeaponSpec weapon = viewerWeapon("viewer launcher", 3);
    return weapon;
}

const WeaponSpec& beamRifle() {
    static EffectNameHandle muzzle{nullptr, "BEAM-YEL_FIRE"};
    static const WeaponSpec weapon = viewerWeapon("viewer beam rifle", 4, &muzzle);
    return weapon;
}

// The burst at the target's body, and at the ground (the river bed in deep
// water) just beyond it.
void registerGun(SpawnerRegistry& registry, const Gun& gun) {
    const auto atUnit = [gun](const SpawnSite& site) {
        site.list.add(new Burst(gun.factory, gun.weapon, site.shooter, site.target,
                                site.at + D3DXVECTOR3(0, kTargetHeight, 0), gun.rounds, gun.interval));
    };
    const auto atGround = [gun](const SpawnSite& site) {
        D3DXVECTOR3 aim = site.at + site.direction * kPastTarget;
        aim.y = site.terrain.getHeight(aim);
        site.list.add(new Burst(gun.factory, gun.weapon, site.shooter, nullptr, aim, gun.rounds, gun.interval));
    };
    const auto lifetime = [gun] { return gun.lifetime(); };
    const std::string name = gun.name;
    registry.add({name + "-at-unit", atUnit, lifetime, kExtent});
    registry.add({name + "-at-ground", atGround, lifetime, kExtent});
    Spawner onMap{name + "-on-map", atUnit, lifetime, kExtent};
    onMap.onMap = true;
    registry.add(onMap);
}

// The site's target firing back at the shooter: the other side's colours.
void registerReturnFire(SpawnerRegistry& registry, const Gun& gun) {
    const auto atShooter = [gun](const SpawnSite& site) {
        site.list.add(new Burst(gun.factory, gun.weapon, site.target, site.shooter,
                                site.shooter->position + D3DXVECTOR3(0, kTargetHeight, 0), gun.rounds, gun.interval));
    };
    registry.add({std::string(gun.name) + "-return-fire", atShooter, [gun] { return gun.lifetime(); }, kExtent});
}

}  // namespace

void registerBullets(SpawnerRegistry& registry) {
    registerGun(registry, {"machine-gun-burst", kMachineGunFactory, machineGun(), 10, 0.05f});
    const Gun rifle{"beam-rifle", kBeamRifleFactory, beamRifle(), 3, 0.3f};
    registerGun(registry, rifle);
    registerReturnFire(registry, rifle);
    registerGun(registry, {"diffuse-beam", kDiffuseBeamFactory, beamRifle(), 2, 0.3f});
    registerGun(registry, {"bazooka", kBazookaFactory, launcher(), 2, 0.4f, kSmokeAfterglow});
    registerGun(registry, {"grenade", kGrenadeFactory, launcher(), 2, 0.4f, kSmokeAfterglow});
}

}  // namespace effectviewer
