// The sample units posed on the sample field with their shadows, drawn by
// the scene renderer: every kind at rest, mid-walk and at the fire frame of
// each weapon, written as unit_contact_sheet.png in the test's working
// folder for looking at. The test checks that every tile shows its unit,
// that the unit casts a shadow, and that at the fire frame the drawn weapon
// covers the screen box the fire matrix gives for its muzzle.
#include "tests/support/ColourNear.h"
#include "tests/support/PosedUnit.h"
#include "tests/support/SampleUnitRecords.h"
#include "tests/game/units/pictures/UnitPictureFixture.h"

#include <commonlib/framework/AutonomousObjectList.h>
#include <game/app/Application.h>
#include <game/app/Preference.h>
#include <game/units/BladeTable.h>
#include <game/units/UnitCodes.h>
#include <tools/resgen/SampleUnits.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

using namespace QZCommonLib;
using sceneviewer::CameraPose;
using sceneviewer::SceneViewer;

namespace {

constexpr int kTileWidth = 256, kTileHeight = 320;

// One tile: a pose and what it shows.
struct Shot {
    std::string label;
    int32_t slot;       // the current weapon
    int32_t legFrame;   // 1 at rest, 36 mid-walk
    int32_t fireFrame;  // the upper body's frame, 0 when idle
};

std::vector<Shot> shots(const resgen::SampleUnit& unit) {
    std::vector<Shot> list = {{"rest", 0, 1, 0}, {"walk", 0, 36, 0}};
    for (size_t slot = 0; slot < unit.weapons.size(); ++slot)
        list.push_back({std::string("fire ") + unit.weapons[slot].name, static_cast<int32_t>(slot), 1,
                        resgen::attackFrames(unit.weapons[slot].attackMotion).fire});
    return list;
}

class UnitContactSheet : public UnitPictureFixture {
protected:
    void SetUp() override {
        UnitPictureFixture::SetUp();
        if (HasFatalFailure()) return;
        foot = {-120, 0, 40};
        foot.y = viewer->terrain().getHeight(foot);
    }
    void releaseUnits() override { units.clear(); }

    // A three-quarter view from the unit's front left, a little above it.
    CameraPose camera() const { return {"unit", foot + D3DXVECTOR3(24, 17, -38), foot + D3DXVECTOR3(0, 9, 0)}; }

    PosedUnit& place(size_t kind) { return place(specs[kind]); }
    PosedUnit& place(const VantorSpec& spec) {
        units.push_back(std::make_unique<PosedUnit>(spec, cache, foot, 0.0f));
        return *units.back();
    }
    // The kind's row with the weapon in slot firing through the muzzle
    // effect of that name instead of its own (its blades follow the name).
    const VantorSpec& withMuzzleEffect(size_t kind, int32_t slot, const std::string& effect) {
        names.push_back(effect);
        const auto bound = fireEffectRegistry().find(names.back());
        handles.push_back({bound != fireEffectRegistry().end() ? bound->second : nullptr, names.back().c_str()});
        weapons.push_back(*specs[kind].weapons[slot]);
        weapons.back().muzzleEffect = &handles.back();
        rows.push_back(specs[kind]);
        rows.back().weapons[slot] = &weapons.back();
        return rows.back();
    }
    // Shows the unit alone (or nothing), drawn and casting its shadow.
    void show(PosedUnit* unit) {
        objects.clear();
        casters.clear();
        if (unit != nullptr) {
            objects.add(unit);
            casters.insert(unit);
        }
        objects.update(0.f);
    }
    std::vector<D3DCOLOR> frame(int shadowMode = 0) { return viewer->frame(camera(), shadowMode, 0.f); }
    D3DCOLOR at(const std::vector<D3DCOLOR>& pixels, int x, int y) const {
        return pixels[static_cast<size_t>(y) * SceneViewer::kWidth + x];
    }
    bool project(const D3DXVECTOR3& world, int* x, int* y) const { return viewer->project(world, x, y); }

    D3DXVECTOR3 foot;
    std::vector<std::unique_ptr<PosedUnit>> units;
    // What withMuzzleEffect made; the units point into them.
    std::deque<std::string> names;
    std::deque<EffectNameHandle> handles;
    std::deque<WeaponSpec> weapons;
    std::deque<VantorSpec> rows;
};

}  // namespace

TEST_F(UnitContactSheet, EveryKindAtRestMidWalkAndAtEachFireFrame) {
    show(nullptr);
    const std::vector<D3DCOLOR> empty = frame();
    int cx = 0, cy = 0;
    ASSERT_TRUE(project(foot + D3DXVECTOR3(0, 9, 0), &cx, &cy));
    const int left = std::clamp(cx - kTileWidth / 2, 0, SceneViewer::kWidth - kTileWidth);
    const int top = std::clamp(cy - kTileHeight / 2, 0, SceneViewer::kHeight - kTileHeight);

    const std::vector<resgen::SampleUnit>& kinds = resgen::sampleUnits();
    int columns = 0;  // the most shots of a kind
    for (const resgen::SampleUnit& kind : kinds) columns = std::max(columns, static_cast<int>(shots(kind).size()));
    const int rows = static_cast<int>(kinds.size());
    std::vector<D3DCOLOR> sheet(static_cast<size_t>(columns * kTileWidth) * rows * kTileHeight, 0xFF202020);
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        PosedUnit& unit = place(kind);
        show(&unit);
        const std::vector<Shot> list = shots(kinds[kind]);
        for (size_t column = 0; column < list.size(); ++column) {
            const Shot& shot = list[column];
            SCOPED_TRACE(std::string(kinds[kind].label) + ", " + shot.label);
            unit.model().setCurrentWeaponSlot(shot.slot);
            unit.pose(shot.legFrame, shot.fireFrame != 0, shot.fireFrame);
            const std::vector<D3DCOLOR> pixels = frame();
            int changed = 0;
            for (int y = 0; y < kTileHeight; ++y)
                for (int x = 0; x < kTileWidth; ++x) {
                    const D3DCOLOR p = at(pixels, left + x, top + y);
                    changed += colourDifference(p, at(empty, left + x, top + y)) > 24;
                    sheet[(static_cast<size_t>(kind) * kTileHeight + y) * columns * kTileWidth + column * kTileWidth + x] = p;
                }
            EXPECT_GT(changed, kTileWidth * kTileHeight / 20) << "the unit shows";
        }
    }
    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "unit_contact_sheet.png", sheet, columns * kTileWidth, rows * kTileHeight));
}

TEST_F(UnitContactSheet, AUnitCastsItsShadowOnTheField) {
    // The pixels a shadow darkens: with the unit, shadows on against off,
    // beyond what the shadows darken without the unit.
    auto darkened = [&](PosedUnit* unit) {
        show(unit);
        const std::vector<D3DCOLOR> on = frame(0), off = frame(2);
        int count = 0;
        for (size_t i = 0; i < on.size(); ++i) {
            auto brightness = [](D3DCOLOR c) { return static_cast<int>((c >> 16 & 255) + (c >> 8 & 255) + (c & 255)); };
            count += brightness(on[i]) + 30 < brightness(off[i]);
        }
        return count;
    };
    const int ground = darkened(nullptr);
    const int withUnit = darkened(&place(0));
    EXPECT_GT(withUnit - ground, 400);
}

TEST_F(UnitContactSheet, TheWeaponAtTheFireFrameCoversTheMuzzleTheFireMatrixGives) {
    show(nullptr);
    const std::vector<D3DCOLOR> empty = frame();
    const std::vector<resgen::SampleUnit>& kinds = resgen::sampleUnits();
    for (size_t kind = 0; kind < kinds.size(); ++kind) {
        for (size_t slot = 0; slot < kinds[kind].weapons.size(); ++slot) {
            const resgen::SampleWeapon& weapon = kinds[kind].weapons[slot];
            if (weapon.cardGroup == 1) continue;  // blades: no muzzle
            SCOPED_TRACE(std::string(kinds[kind].label) + ", " + weapon.name);
            PosedUnit& unit = place(kind);
            show(&unit);
            unit.model().setCurrentWeaponSlot(static_cast<int32_t>(slot));
            unit.pose(1, true, resgen::attackFrames(weapon.attackMotion).fire);
            const std::vector<D3DCOLOR> pixels = frame();
            // The box from the muzzle to a point half a unit back along the
            // barrel (the fire point's +z), two pixels round.
            D3DXMATRIX fire;
            unit.model().getFireMatrix(&fire, &unit.unit, 0, static_cast<int32_t>(slot));
            const D3DXMATRIX placed = fire * unit.world();
            const D3DXVECTOR3 muzzle(placed._41, placed._42, placed._43);
            const D3DXVECTOR3 back = muzzle + D3DXVECTOR3(placed._31, placed._32, placed._33) * 0.5f;
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            ASSERT_TRUE(project(muzzle, &x0, &y0));
            ASSERT_TRUE(project(back, &x1, &y1));
            int covered = 0, total = 0;
            for (int y = std::min(y0, y1) - 2; y <= std::max(y0, y1) + 2; ++y)
                for (int x = std::min(x0, x1) - 2; x <= std::max(x0, x1) + 2; ++x, ++total)
                    covered += colourDifference(at(pixels, x, y), at(empty, x, y)) > 24;
            EXPECT_GT(covered * 3, total) << "muzzle at " << x0 << ", " << y0;
        }
    }
}

// The melee weapons at their strike: each blade kind glowing on a hilt (the
// kinds no sample unit carries on the sample hilts of their shape, their
// weapons firing through the kind's muzzle effect), and the heat rod's whip
// lashed out to a target, each against the same pose without them (the unit
// inactive, the whip coiled). Written as blade_contact_sheet.png.
TEST_F(UnitContactSheet, EveryBladeGlowsOnItsHiltAndTheWhipLashesOut) {
    struct Strike {
        const char* label;
        int32_t vtId;
        int32_t slot;
        bool whip;
        std::string effect;  // empty: the weapon's own
        BladeKind kind;
    };
    const auto slash = [](size_t code) { return "SLASH-" + std::string(unitcodes::kSlash[code]) + "_NOW"; };
    const Strike strikes[] = {
        {"beam sabre", 1206, 1, false, "", BladeKind::yellowBeamSaber},
        {"pink beam sabre", 1206, 1, false, "SABER-PIN_FIRE", BladeKind::pinkBeamSaber},
        {"naginata", 1206, 1, false, "NAGINATA-YEL_FIRE", BladeKind::naginata},
        {"heat hawk", 1405, 0, false, "", BladeKind::heatHawk},
        {"large heat hawk", 902, 0, false, "", BladeKind::largeHeatHawk},
        {"heat sword", 902, 0, false, slash(1), BladeKind::heatSword},
        {"heat sabre", 902, 0, false, slash(2), BladeKind::heatSaber},
        {"heat rod", 1405, 1, true, "", BladeKind::none},
    };
    const std::vector<resgen::SampleUnit>& kinds = resgen::sampleUnits();
    // Wider tiles, with room on the left where the strikes reach.
    constexpr int kWide = 2 * kTileWidth;
    std::vector<D3DCOLOR> sheet(static_cast<size_t>(std::size(strikes)) * kWide * kTileHeight, 0xFF202020);
    int column = 0;
    for (const Strike& strike : strikes) {
        SCOPED_TRACE(strike.label);
        const size_t kind = static_cast<size_t>(
            std::find_if(kinds.begin(), kinds.end(), [&](const resgen::SampleUnit& u) { return u.vtId == strike.vtId; }) -
            kinds.begin());
        ASSERT_LT(kind, kinds.size());
        const resgen::SampleWeapon& weapon = kinds[kind].weapons[static_cast<size_t>(strike.slot)];
        PosedUnit& unit = strike.effect.empty() ? place(kind) : place(withMuzzleEffect(kind, strike.slot, strike.effect));
        EXPECT_EQ(bladeKindOf(unit.model().getSpec().weapons[strike.slot]->muzzleEffect->name), strike.kind);
        show(&unit);
        unit.model().setCurrentWeaponSlot(strike.slot);
        unit.pose(1, true, resgen::attackFrames(weapon.attackMotion).fire);
        FakeCommandUnit target(1);
        target.position = foot + D3DXVECTOR3(0, 0, -30);
        unit.unit.position = foot;
        unit.unit.bestTarget = &target;
        unit.model().setOwnerUnit(&unit.unit);
        const auto lash = [&](bool out) {
            // The whip's table at the fire frame of its block, or coiled.
            unit.unit.weaponMotionFrame = out ? (weapon.motion + resgen::attackFrames(weapon.attackMotion).fire) * 160 : 0;
            unit.model().updateWhips(0.016f);
        };
        if (strike.whip) lash(false);
        else unit.unit.active = false;
        const std::vector<D3DCOLOR> without = frame();
        if (strike.whip) {
            lash(true);
            EXPECT_NEAR(unit.model().getWhipValue(), 30, 1e-3f) << "full reach to the target";
        } else {
            unit.unit.active = true;
        }
        const std::vector<D3DCOLOR> with = frame();
        int cx = 0, cy = 0;
        ASSERT_TRUE(project(foot + D3DXVECTOR3(0, 9, 0), &cx, &cy));
        const int left = std::clamp(cx - 3 * kWide / 4, 0, SceneViewer::kWidth - kWide);
        const int top = std::clamp(cy - kTileHeight / 2, 0, SceneViewer::kHeight - kTileHeight);
        int changed = 0;
        for (size_t i = 0; i < with.size(); ++i) changed += colourDifference(with[i], without[i]) > 24;
        EXPECT_GT(changed, 300) << "the blade or whip shows";
        for (int y = 0; y < kTileHeight; ++y)
            for (int x = 0; x < kWide; ++x)
                sheet[static_cast<size_t>(y) * std::size(strikes) * kWide + static_cast<size_t>(column * kWide + x)] =
                    at(with, left + x, top + y);
        ++column;
        unit.unit.bestTarget = nullptr;
        unit.model().setOwnerUnit(nullptr);
    }
    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "blade_contact_sheet.png", sheet,
                                      static_cast<int>(std::size(strikes)) * kWide, kTileHeight));
}
