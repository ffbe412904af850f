/*
 * Connects muzzle-effect names to the factories that make the matching bullets. The static factory
 * objects take their table places while they are constructed, and registerFireEffectNames later
 * files each name with a pointer to one of them. Each createBullet then passes its arguments to a
 * new bullet object. Several names may share a factory, and so its speed, sound kind and bullet
 * class.
 */
#include "game/units/BulletFactories.h"

#include "game/units/BeamRifleBullet2.h"
#include "game/units/CannonBullet.h"
#include "game/units/CannonBullet180mm.h"
#include "game/units/DiffuseBeamCreator.h"
#include "game/units/FireEffectRegistry.h"
#include "game/units/MachineGunBullet2.h"
#include "game/units/MeleeTrackBullets.h"
#include "game/units/Missile2.h"
#include "game/units/RocketProjectiles.h"
#include "game/units/TsubazeriHitEffectManager.h"
#include "game/units/UnitCodes.h"

#include <array>
#include <string>
#include <string_view>

// The manager takes the target straight after the shooter, whereas the other bullet classes here
// take it after the velocity. As with every createBullet here, the result is a fresh heap object
// that the factory neither keeps nor deletes.
AbstractBullet* TsubazeriHitEffectFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                       const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                       const D3DXVECTOR3& velocity) {
    return new TsubazeriHitEffectManager(shooter, target, weapon, start, velocity);
}

// The missiles and the cannon shells.
AbstractBullet* MissileBulletFactory2::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                    const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                    const D3DXVECTOR3& velocity) {
    // Missile2 takes one more argument than StraightMissile, a flag that this factory fixes at
    // false.
    return new Missile2(shooter, weapon, start, velocity, target, false);
}

AbstractBullet* StraightMissileBulletFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                           const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                           const D3DXVECTOR3& velocity) {
    return new StraightMissile(shooter, weapon, start, velocity, target);
}

AbstractBullet* CannonBulletFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                  const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                  const D3DXVECTOR3& velocity) {
    return new CannonBullet(shooter, weapon, start, velocity, target);
}

AbstractBullet* CannonBullet180mmFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                       const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                       const D3DXVECTOR3& velocity) {
    return new CannonBullet180mm(shooter, weapon, start, velocity, target);
}

// The blades' blows.
AbstractBullet* SaberTrackFakeBulletFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                         const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                         const D3DXVECTOR3& velocity) {
    // The same bullet class as the axe factory makes. The two factories differ in sound kind,
    // \"BSword\" against \"Axe\", and in the isBlade override, which only the sabre one has.
    return new BladeTrackFakeBullet(shooter, weapon, start, velocity, target);
}

AbstractBullet* AxeTrackFakeBulletFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                       const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                       const D3DXVECTOR3& velocity) {
    return new BladeTrackFakeBullet(shooter, weapon, start, velocity, target);
}

AbstractBullet* HeatRodFakeBulletFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                      const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                      const D3DXVECTOR3& velocity) {
    return new HeatRodTrackFakeBullet(shooter, weapon, start, velocity, target);
}

// The machine-gun bullets, the beams and the rocket rounds.
AbstractBullet* MachineGunBulletFactory2::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                      const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                      const D3DXVECTOR3& velocity) {
    return new MachineGunBullet2(shooter, weapon, start, velocity, target);
}

AbstractBullet* BeamRifleBulletFactory2::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                     const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                     const D3DXVECTOR3& velocity) {
    return new BeamRifleBullet2(shooter, weapon, start, velocity, target);
}

AbstractBullet* DiffuseBeamBulletFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                      const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                      const D3DXVECTOR3& velocity) {
    return new DiffuseBeamCreator(shooter, weapon, start, velocity, target);
}

AbstractBullet* BazookaBulletFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                 const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                 const D3DXVECTOR3& velocity) {
    // The velocity is passed on as received. The factory's own speed of 450 is not applied here;
    // it is only reported through getBulletSpeed.
    return new BazookaBullet(shooter, weapon, start, velocity, target);
}

AbstractBullet* GrenadeBulletFactory::createBullet(ICommandUnit* shooter, ICommandUnit* target,
                                                  const WeaponSpec& weapon, const D3DXVECTOR3& start,
                                                  const D3DXVECTOR3& velocity) {
    return new GrenadeBullet(shooter, weapon, start, velocity, target);
}

namespace {

// In table order: each takes the next entry as it is built.
MachineGunBulletFactory2 machineGunFactory;
// Objects in one source file are constructed in the order they are declared, so this second one
// gets index 1, kBeamRifleFactory. Reordering these lines without changing BulletFactoryIndex
// would make the enum name the wrong factories.
BeamRifleBulletFactory2 beamRifleFactory;
MissileBulletFactory2 missileFactory;
SaberTrackFakeBulletFactory saberTrackFactory;
AxeTrackFakeBulletFactory axeTrackFactory;
// Holds index 5, which the enum mentions only in a comment. Removing it would move the cannon from
// 6 to 5 and shift every later static factory as well.
AxeTrackFakeBulletFactory secondAxeTrackFactory;
CannonBulletFactory cannonFactory;
BazookaBulletFactory bazookaFactory;
GrenadeBulletFactory grenadeFactory;
CannonBullet180mmFactory cannon180mmFactory;
HeatRodFakeBulletFactory heatRodFactory;
// Index 11, the last static place. Another static factory declared after it would take 12, which
// the enum gives to the straight missile built at start-up.
DiffuseBeamBulletFactory diffuseBeamFactory;

}  // namespace

namespace {

// The names made from a pattern's prefix, each code and its suffix.
template <std::size_t N>
void registerCoded(const char* prefix, const std::array<std::string_view, N>& codes, const char* suffix,
                   IBulletFactory* factory) {
    // A code AB with the prefix \"SABER-\" and suffix \"_FIRE\" would give \"SABER-AB_FIRE\". The
    // explicit std::string is needed because a string_view cannot be added to a C string. The
    // joined name is a temporary that ends with the call, so its address must not be kept.
    for (std::string_view code : codes) registerFireEffectName(prefix + std::string(code) + suffix, factory);
}

}  // namespace

// Hands out addresses of the static factories above, so it belongs after static construction. The
// pointers then stay valid until the program ends, and nobody may delete them.
void registerFireEffectNames() {
    for (const char* name : {"BEAM-YEL_FIRE", "BEAM-PIN_FIRE", "L-BEAM-YEL_FIRE", "L-BEAM-PIN_FIRE", "LL-BEAM-YEL_FIRE",
                             "LL-BEAM-PIN_FIRE"})
        registerFireEffectName(name, &beamRifleFactory);
    // Shares speed 600 and the \"Beam\" sounds with the beam rifle, but needs its own factory
    // because it makes a DiffuseBeamCreator.
    registerFireEffectName("DIF-BEAM_FIRE", &diffuseBeamFactory);
    registerFireEffectName("MG_FIRE", &machineGunFactory);
    registerFireEffectName("NEEDLE_FIRE", &machineGunFactory);
    registerFireEffectName("MIS_FIRE", &missileFactory);
    registerFireEffectName("CAN_FIRE", &cannonFactory);
    registerFireEffectName("BAZ_FIRE", &bazookaFactory);
    // The whole name, without the \"_FIRE\" ending its neighbours have.
    registerFireEffectName("GRN", &grenadeFactory);
    // Kept apart from \"CAN_FIRE\" by more than the bullet class: this factory's speed is 300, the
    // other's 600.
    registerFireEffectName("SCAN_FIRE", &cannon180mmFactory);
    registerFireEffectName("SABER-PIN_FIRE", &saberTrackFactory);
    registerFireEffectName("SABER-YEL_FIRE", &saberTrackFactory);
    registerCoded("SABER-", unitcodes::kSaber, "_FIRE", &saberTrackFactory);
    registerFireEffectName("NAGINATA-YEL_FIRE", &saberTrackFactory);
    // The heat hawk and the coded slash weapons use the sabre factory, not an axe one, so they
    // answer true to isBlade and load the \"BSword\" sounds.
    registerFireEffectName("SLASH-V_NOW", &saberTrackFactory);
    registerCoded("SLASH-", unitcodes::kSlash, "_NOW", &saberTrackFactory);
    for (const char* name : {"TWINSPEAR_FIRE", "DAGGER-PIN_FIRE", "LANCE-YEL_FIRE", "JAVELIN_FIRE", "PICK-PIN_FIRE"})
        registerFireEffectName(name, &saberTrackFactory);
    // These names get their own factory because the lash makes a HeatRodTrackFakeBullet. It shares
    // the sabres' sound kind but does not override isBlade.
    registerCoded("HEATROD-", unitcodes::kHeatRod, "_FIRE", &heatRodFactory);
}
