// The missiles and the cannon shells in flight: each kind fired at the
// target, at the ground before it and steeply down at the site (into the
// river at the shallows and the riverbed), and a missile fired away from a
// target behind it, which flies on to the end of its range.
#include "Spawners.h"

#include "tests/support/HitExplosionSpawns.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/units/CannonBullet.h"
#include "game/units/CannonBullet180mm.h"
#include "game/units/Missile2.h"
#include "game/units/UnitTable.h"

#include <string>

namespace effectviewer {

namespace {

// A short range keeps a missile that misses within the view: it is spent
// at three ranges from the muzzle.
const WeaponSpec& shellWeapon() {
    static const WeaponSpec weapon = [] {
        WeaponSpec w{};
        w.power = 100;
        w.maxRange = 60;
        return w;
    }();
    return weapon;
}

using Make = AbstractBullet* (*)(ICommandUnit* shooter, const D3DXVECTOR3& from, const D3DXVECTOR3& velocity,
                                 ICommandUnit* target);

struct Kind {
    const char* name;
    float speed;  // the factory's
    Make make;
    float flight;  // logic seconds a shot here flies
    float after;   // and what it leaves lasts: its explosion and smoke
};

template <class Bullet>
AbstractBullet* make(ICommandUnit* shooter, const D3DXVECTOR3& from, const D3DXVECTOR3& velocity,
                     ICommandUnit* target) {
    return new Bullet(shooter, shellWeapon(), from, velocity, target);
}

AbstractBullet* makeMissile(ICommandUnit* shooter, const D3DXVECTOR3& from, const D3DXVECTOR3& velocity,
                            ICommandUnit* target) {
    return new Missile2(shooter, shellWeapon(), from, velocity, target, false);
}

// Missiles leave their splash and explosion smoke for 6 s, the cannon
// shell's trail puffs fade out within 3 s, the 180 mm shell's blast lasts 2 s.
const Kind kKinds[] = {{"missile", 600, makeMissile, 1, hitspawns::kMissileBlastLife},
                       {"straight-missile", 600, make<StraightMissile>, 1, hitspawns::kMissileBlastLife},
                       {"cannon", 600, make<CannonBullet>, 1, 3},
                       {"cannon-180mm", 300, make<CannonBullet180mm>, 1, hitspawns::kShellBlastLife}};

// The muzzle 70 short of the site, 15 up.
D3DXVECTOR3 muzzle(const SpawnSite& site) { return site.at - site.direction * 70.f + D3DXVECTOR3(0, 15, 0); }

// Fired from the muzzle toward aim at the kind's speed, with the side mode
// and the target.
void fire(const SpawnSite& site, const Kind& kind, const D3DXVECTOR3& from, const D3DXVECTOR3& aim,
          ICommandUnit* target, int32_t mode) {
    D3DXVECTOR3 direction = aim - from;
    D3DXVec3Normalize(&direction, &direction);
    AbstractBullet* bullet = kind.make(site.shooter, from, direction * kind.speed, target);
    bullet->setSideMode(mode);
    site.list.add(bullet);
}

}  // namespace

void registerMissilesAndShells(SpawnerRegistry& registry) {
    for (const Kind& kind : kKinds) {
        const std::string name = kind.name;
        auto life = [&kind] { return kind.flight + kind.after; };
        registry.add({name + "-at-unit",
                      [&kind](const SpawnSite& site) {
                          fire(site, kind, muzzle(site), site.at + D3DXVECTOR3(0, 10, 0), site.target, 1);
                      },
                      life, 200.f});
        // No unit test: it passes the target and meets the ground.
        registry.add({name + "-at-ground",
                      [&kind](const SpawnSite& site) {
                          fire(site, kind, muzzle(site), site.at - site.direction * 20.f, nullptr, 4);
                      },
                      life, 200.f});
        registry.add({name + "-steep-down",
                      [&kind](const SpawnSite& site) {
                          fire(site, kind, site.at + D3DXVECTOR3(0, 60, 0) - site.direction * 20.f,
                               site.at + D3DXVECTOR3(0, -40, 0), nullptr, 4);
                      },
                      life, 200.f});
    }
    // Fired along the site's direction from the target's far side, the
    // target behind it: it hardly turns back and is spent at its range.
    registry.add({"missile-target-behind",
                  [](const SpawnSite& site) {
                      const D3DXVECTOR3 from = site.at + site.direction * 20.f + D3DXVECTOR3(0, 15, 0);
                      fire(site, kKinds[0], from, from + site.direction, site.target, 1);
                  },
                  [] { return kKinds[0].flight + kKinds[0].after; }, 200.f});
}

}  // namespace effectviewer
