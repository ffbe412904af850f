// The contact sheet of the slash hits, unit explosions and water rings, with
// the generated art: a saber hit from each side and a heat hit across a unit
// at three moments, a unit explosion at three moments, the 2D map's square
// seen from above, and a wading unit's rings. Each moment is a whole frame
// scaled to a quarter; written as unit_hit_contact_sheet.png in the test's
// working folder, for looking at; the test checks that every tile shows
// something.
#include "tests/game/3DEffect/EffectPacks.h"
#include "tests/game/3DEffect/ContactSheetScene.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/WadingUnit.h"
#include "SceneViewer.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/SlashHitEffectManager.h"
#include "game/3DEffect/UnitExplosionEffectManager.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// The test's working folder, before the fixture moves into its own.
const std::filesystem::path kOutFolder = std::filesystem::current_path();

class UnitHitContactSheet : public ContactSheetScene {};

}  // namespace

TEST_F(UnitHitContactSheet, EveryMomentShowsSomething) {
    MountedPacks packs(MountedPacks::generatedArt());
    PowderMagazine* magazine = PowderMagazine::getInstance();
    magazine->loadAll();
    UnitExplosionResource::getInstance()->setupParams();
    FakeCommandUnit striker1{1}, striker0{0}, struck{0};
    striker1.logicPosition() = striker0.logicPosition() = {0, 0, -30};
    WadingUnit wader({0, -1, 0}, {0, 0, 0});
    const D3DXVECTOR3 side(0, 12, -60), unit(0, 12, 0), up(0, 1, 0);
    std::vector<Moment> moments;
    for (float t : {0.02f, 0.06f, 0.12f}) {
        moments.push_back({"saber side 1", [&](auto& l) { spawnSaberSlashHit(l, &striker1, &struck); }, t, side, unit, up});
        moments.push_back({"saber side 0", [&](auto& l) { spawnSaberSlashHit(l, &striker0, &struck); }, t, side, unit, up});
        moments.push_back({"heat", [&](auto& l) { spawnHeatSlashHit(l, &striker1, &struck); }, t, side, unit, up});
    }
    for (float t : {0.1f, 0.4f, 0.8f})
        moments.push_back({"unit explosion", [](auto& l) { spawnUnitExplosion(l, {0, 0, 0}); }, t, {0, 60, -160},
                           {0, 10, 0}, up});
    moments.push_back({"rings", [&](auto& l) { l.add(&wader.getObjectFace()); }, 1.0f, {0, 70, 0.01f}, {0, 0, 0},
                       {0, 0, 1}});
    std::vector<std::string> blank;
    for (const Moment& m : moments)
        if (!shoot(m)) blank.push_back(m.label);
    Preference preference(".");
    preference.setBattleMode(0);
    Application::setPreference(&preference);
    if (!shoot({"2D square", [](auto& l) { spawnUnitExplosion(l, {0, 0, 0}); }, 0.3f, {0, 250, 0.01f}, {0, 0, 0},
                {0, 0, 1}}))
        blank.push_back("2D square");
    Application::setPreference(nullptr);
    EXPECT_TRUE(blank.empty()) << blank.size() << " tiles show nothing, the first " << blank.front();
    writeSheet(kOutFolder, "unit_hit_contact_sheet.png");
    UnitExplosionResource::getInstance()->release();
    magazine->releaseAll();
}
