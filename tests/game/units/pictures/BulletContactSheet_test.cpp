// The contact sheet of the bullets with the generated art: machine-gun
// tracers from the side and from behind the shooter, the muzzle flash, the
// 2D map marker seen from above, a rifle beam of each side's colour, the
// diffuse beam's rays, and bazooka and grenade rounds from the side and
// head-on (the round flying straight at the camera); written as
// bullet_contact_sheet.png in the test's working folder.
#include "tests/game/3DEffect/EffectPacks.h"
#include "tests/game/3DEffect/ContactSheetScene.h"
#include "tests/support/GameDoubles.h"
#include "SceneViewer.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/MuzzleShareResource.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/BeamRifleBullet2.h"
#include "game/units/DiffuseBeamCreator.h"
#include "game/units/MachineGunBullet2.h"
#include "game/units/RocketProjectiles.h"
#include "game/units/UnitTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The test's working folder, before the fixture moves into its own.
const std::filesystem::path kOutFolder = std::filesystem::current_path();

using Spawn = std::function<void(QZCommonLib::AutonomousObjectList&)>;

class BulletContactSheet : public ContactSheetScene {};

template <class Bullet>
Spawn flying(ICommandUnit* shooter, const WeaponSpec& weapon, std::vector<D3DXVECTOR3> starts,
                                 D3DXVECTOR3 velocity) {
    return [shooter, &weapon, starts, velocity](QZCommonLib::AutonomousObjectList& list) {
        for (const D3DXVECTOR3& start : starts) list.add(new Bullet(shooter, weapon, start, velocity, nullptr));
    };
}

}  // namespace

TEST_F(BulletContactSheet, EveryMomentShowsSomething) {
    MountedPacks packs(MountedPacks::generatedArt());
    PowderMagazine* magazine = PowderMagazine::getInstance();
    magazine->loadAll();
    MuzzleShareResource::getInstance()->load();
    FakeCommandUnit yellow{0}, pink{1};
    WeaponSpec weapon{};
    weapon.maxRange = 2000;
    const D3DXVECTOR3 up(0, 1, 0), side(40, 10, -90), middle(40, 10, 0);
    const std::vector<D3DXVECTOR3> row = {{0, 6, 0}, {10, 10, 6}, {20, 14, -6}, {-10, 8, 3}};
    const std::vector<D3DXVECTOR3> one = {{0, 10, 0}};
    const std::vector<Moment> moments = {
        {"tracers from the side", flying<MachineGunBullet2>(&yellow, weapon, row, {600, 0, 0}), 0.05f, side, middle, up},
        {"tracers from behind", flying<MachineGunBullet2>(&yellow, weapon, row, {600, 0, 0}), 0.05f, {-40, 16, 0},
         middle, up},
        {"muzzle flash", flying<MachineGunBullet2>(&yellow, weapon, one, {600, 0, 0}), 0.02f, {0, 12, -25},
         {0, 10, 0}, up},
        {"map marker", flying<MachineGunBullet2>(&yellow, weapon, row, {600, 0, 0}), 0.05f, {40, 250, 0.01f},
         {40, 0, 0}, {0, 0, 1}},
        {"yellow beam", flying<BeamRifleBullet2>(&yellow, weapon, one, {600, 0, 0}), 0.15f, side, middle, up},
        {"pink beam", flying<BeamRifleBullet2>(&pink, weapon, one, {600, 0, 0}), 0.15f, side, middle, up},
        {"diffuse rays", flying<DiffuseBeamCreator>(&yellow, weapon, one, {600, 0, 0}), 0.06f, {20, 10, -40},
         {20, 10, 0}, up},
        {"bazooka from the side", flying<BazookaBullet>(&yellow, weapon, one, {450, 0, 0}), 0.06f, {27, 10, -25},
         {27, 10, 0}, up},
        {"bazooka head-on", flying<BazookaBullet>(&yellow, weapon, one, {0, 0, -450}), 0.06f, {0, 10, -60},
         {0, 10, 0}, up},
        {"grenade from the side", flying<GrenadeBullet>(&yellow, weapon, one, {300, 0, 0}), 0.06f, {18, 10, -25},
         {18, 10, 0}, up},
        {"grenade head-on", flying<GrenadeBullet>(&yellow, weapon, one, {0, 0, -300}), 0.06f, {0, 10, -50},
         {0, 10, 0}, up},
    };
    std::vector<std::string> blank;
    for (const Moment& m : moments)
        if (!shoot(m)) blank.push_back(m.label);
    EXPECT_TRUE(blank.empty()) << blank.size() << " tiles show nothing, the first " << blank.front();
    writeSheet(kOutFolder, "bullet_contact_sheet.png");
    MuzzleShareResource::getInstance()->unload();
    magazine->releaseAll();
}
