// Battle units on the sample field, drawn through their object and shadow
// faces by the scene renderer from what their snapshot took: four kinds on
// open land, in the shallows, on a slope and one moved without a command,
// written as command_units_on_field.png in the test's working folder. The
// test checks that each unit stands on the terrain and shows where its drawn
// position projects, that a move reaches the picture only through an update
// and the next snapshot, that a unit casts its shadow through its shadow
// face, and that the unit camera films a unit from its camera work.
#include "tests/support/ColourNear.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/SampleUnitRecords.h"
#include "tests/game/units/pictures/UnitPictureFixture.h"

#include <commonlib/framework/AutonomousObjectList.h>
#include <commonlib/gui/QZKeyEvent.h>
#include <commonlib/models/OndemandSceneCache.h>
#include <game/3DEffect/WaterRing.h>
#include <game/app/Application.h>
#include <game/app/Preference.h>
#include <game/units/CommandUnit.h>
#include <game/units/UnitCamera.h>
#include <game/units/UnitCameraInfo.h>
#include <game/units/VantorObject3D.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace QZCommonLib;
using sceneviewer::CameraPose;
using sceneviewer::SceneViewer;

namespace {

constexpr int kTile = 320;

class CommandUnitField : public UnitPictureFixture {
protected:
    void SetUp() override {
        UnitPictureFixture::SetUp();
        if (HasFatalFailure()) return;
        game.heightMap = &viewer->terrain();
    }
    void releaseUnits() override {
        units.clear();
        WaterRingManager::releaseSharedArt();  // the wading unit's rings drew with it
    }

    float ground(float x, float z) const { return viewer->terrain().getHeight(D3DXVECTOR3(x, 0, z)); }
    // The steepest rise per unit of length round (x, z).
    float slope(float x, float z) const {
        return std::max(std::fabs(ground(x + 4, z) - ground(x - 4, z)), std::fabs(ground(x, z + 4) - ground(x, z - 4))) / 8;
    }
    // The grid point nearest the origin that fits.
    D3DXVECTOR3 find(const std::function<bool(float, float)>& fits) const {
        D3DXVECTOR3 best(0, 0, 0);
        float bestDistance = 1e9f;
        for (float x = -780; x <= 780; x += 10)
            for (float z = -780; z <= 780; z += 10)
                if (fits(x, z) && std::hypot(x, z) < bestDistance) {
                    bestDistance = std::hypot(x, z);
                    best = D3DXVECTOR3(x, ground(x, z), z);
                }
        EXPECT_LT(bestDistance, 1e9f) << "no such place on the sample field";
        return best;
    }
    // A unit of that kind dropped 20 below the ground at foot, in the list
    // and casting its shadow.
    CommandUnit& drop(size_t kind, const D3DXVECTOR3& foot, int32_t headingDegrees) {
        return drop(specs[kind], foot, headingDegrees);
    }
    // The unit record must outlive the unit.
    CommandUnit& drop(const VantorSpec& spec, const D3DXVECTOR3& foot, int32_t headingDegrees) {
        const DropPoint point{static_cast<int32_t>(units.size()), foot.x, foot.y - 20, foot.z, headingDegrees, 0, false};
        units.push_back(std::make_unique<CommandUnit>(&game, spec, point, 0));
        CommandUnit& unit = *units.back();
        unit.setModel(new VantorObject3D(spec, cache));
        unit.selectWeapon(0);
        objects.add(&unit.getObjectFace());
        casters.insert(&unit.getShadowFace());
        return unit;
    }
    static CameraPose lookAt(const D3DXVECTOR3& foot) {
        return {"unit", foot + D3DXVECTOR3(26, 19, -40), foot + D3DXVECTOR3(0, 9, 0)};
    }
    // The tile centred where the point projects, copied into a sheet of that
    // many columns at that column and row.
    void copyTile(const std::vector<D3DCOLOR>& pixels, const D3DXVECTOR3& point, std::vector<D3DCOLOR>& into,
                  int columns, int column, int row = 0) const {
        int cx = 0, cy = 0;
        viewer->project(point, &cx, &cy);
        const int left = std::clamp(cx - kTile / 2, 0, SceneViewer::kWidth - kTile);
        const int top = std::clamp(cy - kTile / 2, 0, SceneViewer::kHeight - kTile);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                into[(static_cast<size_t>(row) * kTile + y) * kTile * columns + column * kTile + x] =
                    pixels[static_cast<size_t>(top + y) * SceneViewer::kWidth + left + x];
    }
    // Every unit ticks once (publishing), then a frame snapshots and draws.
    std::vector<D3DCOLOR> tickAndFrame(const CameraPose& pose, int shadowMode = 0) {
        objects.update(0.05f);
        return viewer->frame(pose, shadowMode, 0.f);
    }

    static constexpr int kColumns = 5;
    FakeGameInformation game;
    std::vector<std::unique_ptr<CommandUnit>> units;
    std::vector<D3DCOLOR> sheet = std::vector<D3DCOLOR>(static_cast<size_t>(kTile) * kTile * kColumns, 0xFF202020);
};

}  // namespace

TEST_F(CommandUnitField, UnitsStandOnTheTerrainWhereTheirSnapshotPutsThemAndCastTheirShadows) {
    struct Place {
        const char* label;
        D3DXVECTOR3 foot;
    };
    const Place places[] = {
        {"land", find([&](float x, float z) { return ground(x, z) > 2 && slope(x, z) < 0.05f; })},
        {"shallows", find([&](float x, float z) { return ground(x, z) < -3 && ground(x, z) > -15; })},
        {"slope", find([&](float x, float z) { return ground(x, z) > 0 && slope(x, z) > 0.35f; })},
    };
    // The empty field from each place, before any unit exists.
    std::vector<std::vector<D3DCOLOR>> empty;
    for (const Place& place : places) empty.push_back(viewer->frame(lookAt(place.foot), 0, 0.f));

    for (size_t i = 0; i < std::size(places); ++i) drop(i, places[i].foot, 30 * static_cast<int32_t>(i));
    for (size_t i = 0; i < std::size(places); ++i) {
        SCOPED_TRACE(places[i].label);
        const std::vector<D3DCOLOR> pixels = tickAndFrame(lookAt(places[i].foot));
        const CommandUnit& unit = *units[i];
        // Dropped below the ground, drawn on it; the logic position is kept
        // on it by the update's terrain snap only while a command runs.
        EXPECT_NEAR(unit.drawnPosition.y, places[i].foot.y, 1e-3);
        EXPECT_GT(changedAround(pixels, empty[i], unit.drawnPosition + D3DXVECTOR3(0, 9, 0), 40), 600);
        copyTile(pixels, unit.drawnPosition + D3DXVECTOR3(0, 9, 0), sheet, kColumns, static_cast<int>(i));
    }

    // A unit moved without a command: drawn at its old place until an update
    // publishes the move and a frame snapshots it.
    const D3DXVECTOR3 from = places[0].foot + D3DXVECTOR3(60, 0, 0);
    const D3DXVECTOR3 to = places[0].foot + D3DXVECTOR3(60, 0, 50);
    const D3DXVECTOR3 at(to.x, ground(to.x, to.z), to.z);
    const CameraPose wide{"moved", places[0].foot + D3DXVECTOR3(60, 70, -90), places[0].foot + D3DXVECTOR3(60, 0, 25)};
    const std::vector<D3DCOLOR> field = viewer->frame(wide, 0, 0.f);
    CommandUnit& moved = drop(3, D3DXVECTOR3(from.x, ground(from.x, from.z), from.z), 180);
    tickAndFrame(wide);
    moved.setPosition(at);
    std::vector<D3DCOLOR> pixels = viewer->frame(wide, 0, 0.f);  // a snapshot without an update
    EXPECT_GT(changedAround(pixels, field, moved.drawnPosition + D3DXVECTOR3(0, 9, 0), 24), 200);
    EXPECT_LT(changedAround(pixels, field, at + D3DXVECTOR3(0, 9, 0), 12), 60);
    pixels = tickAndFrame(wide);
    EXPECT_TRUE(moved.drawnPosition == at);
    EXPECT_GT(changedAround(pixels, field, at + D3DXVECTOR3(0, 9, 0), 24), 200);
    copyTile(pixels, at + D3DXVECTOR3(0, 9, 0), sheet, kColumns, 3);

    // The shadow faces in the renderer's set: the land unit darkens the
    // ground with shadows on against off.
    auto darkened = [&](bool withCasters) {
        Draw3DEnvironment::ShadowCasterSet none;
        viewer->environment().setDrawTargets(&objects, withCasters ? &casters : &none);
        const std::vector<D3DCOLOR> on = tickAndFrame(lookAt(places[0].foot), 0);
        const std::vector<D3DCOLOR> off = tickAndFrame(lookAt(places[0].foot), 2);
        int count = 0;
        for (size_t p = 0; p < on.size(); ++p) {
            auto brightness = [](D3DCOLOR c) { return static_cast<int>((c >> 16 & 255) + (c >> 8 & 255) + (c & 255)); };
            count += brightness(on[p]) + 30 < brightness(off[p]);
        }
        return count;
    };
    EXPECT_GT(darkened(true) - darkened(false), 400);
    viewer->environment().setDrawTargets(&objects, &casters);

    // The unit camera on the slope unit in the front view (F2), after its
    // camera work has run a second and a half.
    UnitCamera camera(&game);
    game.playerUnits = {units[2].get()};
    camera.setUnit(units[2].get());
    QZCommonLib::QZKeyEvent f2;
    f2.virtualKey = 113;
    for (int frame = 0; frame < 90; ++frame) {
        if (frame == 2) camera.keyPressed(&f2);
        units[2]->updateCameraWork(1.0f / 60);
        camera.update(1.0f / 60);
    }
    camera.updateView();
    const UnitCameraInfo* work = units[2]->getCameraInfo();
    EXPECT_EQ(work->mode, 7);
    EXPECT_EQ(camera.getEye(), work->currentEye);
    const CameraPose filmed{"filmed", camera.getEye(), camera.getTarget()};
    units[2]->setVisible(false);
    const std::vector<D3DCOLOR> without = tickAndFrame(filmed);
    units[2]->setVisible(true);
    pixels = tickAndFrame(filmed);
    EXPECT_GT(changedAround(pixels, without, units[2]->drawnPosition + D3DXVECTOR3(0, 9, 0), 60), 1500);
    EXPECT_GT(work->currentEye.y, ground(work->currentEye.x, work->currentEye.z) + 1);
    copyTile(pixels, units[2]->drawnPosition + D3DXVECTOR3(0, 9, 0), sheet, kColumns, 4);

    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "command_units_on_field.png", sheet, kTile * kColumns, kTile));
}

// The unit camera filming a unit (its gun of the follow's type 2) that walks
// a slow circle, in fixed steps of 1/60 s: one frame per camera mode (the
// follow, the far chase, the front view, the high chase, the two swings, the
// flight from another unit's place, the end orbit and the view from the
// unit), written as camera_modes.png. The unit is in view in each (the view
// from the unit looks out from over it), and the eye never goes below the
// terrain.
TEST_F(CommandUnitField, EveryCameraModeKeepsTheUnitInViewAndTheEyeOverTheGround) {
    VantorSpec spec = specs[0];
    WeaponSpec gun = *spec.weapons[0];
    gun.type = 2;
    spec.weapons[0] = &gun;
    const D3DXVECTOR3 centre = find([&](float x, float z) { return ground(x, z) > 2 && slope(x, z) < 0.05f; });
    CommandUnit& filmed = drop(spec, centre, 0);
    const D3DXVECTOR3 elsewhere = drop(1, centre + D3DXVECTOR3(0, 0, -120), 180).position;
    game.playerUnits = {&filmed};
    UnitCamera camera(&game);
    camera.setUnit(&filmed);
    UnitCameraInfo* work = filmed.getCameraInfo();

    struct Shot {
        const char* label;
        int32_t mode;
        int steps;  // of 1/60 s; the swings are taken before they end
    };
    const Shot shots[] = {{"follow", 4, 90},      {"far chase", 6, 90}, {"front", 7, 90},
                          {"high chase", 8, 90},  {"swing to 6", 9, 48}, {"swing to 7", 10, 48},
                          {"flight", 11, 90},     {"end orbit", 12, 90}, {"from the unit", 13, 90}};
    constexpr int kSheetColumns = 3;
    std::vector<D3DCOLOR> modes(static_cast<size_t>(kTile) * kTile * kSheetColumns * 3, 0xFF202020);
    float walked = 0;
    for (size_t i = 0; i < std::size(shots); ++i) {
        const Shot& shot = shots[i];
        SCOPED_TRACE(shot.label);
        work->returnMode = 6;
        work->mode = shot.mode;
        if (shot.mode == 11) work->beginSegmentFrom(work->currentEye, work->currentTarget, elsewhere);
        for (int step = 0; step < shot.steps; ++step) {
            // The walk: a fifth of a unit along the heading, a little turn.
            walked += 1.0f / 60;
            filmed.setHeading(walked * 0.3f);
            const D3DXVECTOR3 ahead(-std::sin(filmed.heading), 0, -std::cos(filmed.heading));
            D3DXVECTOR3 next = filmed.position + ahead * 0.2f;
            next.y = ground(next.x, next.z);
            filmed.setPosition(next);
            objects.update(1.0f / 60);
            objects.flush();  // the snapshot a frame takes
            camera.update(1.0f / 60);
            for (const auto& unit : units) unit->updateCameraWork(1.0f / 60);
            camera.updateView();
            EXPECT_GT(camera.getEye().y, ground(camera.getEye().x, camera.getEye().z)) << "step " << step;
        }
        EXPECT_EQ(camera.getEye(), work->currentEye);
        const CameraPose pose{shot.label, camera.getEye(), camera.getTarget()};
        const std::vector<D3DCOLOR> pixels = viewer->frame(pose, 0, 0.f);
        filmed.setVisible(false);
        const std::vector<D3DCOLOR> without = viewer->frame(pose, 0, 0.f);
        filmed.setVisible(true);
        const D3DXVECTOR3 middle = filmed.drawnPosition + D3DXVECTOR3(0, 9, 0);
        if (shot.mode == 13) {
            // The view from the unit: the eye over it, 10 above the ground.
            EXPECT_NEAR(std::hypot(camera.getEye().x - middle.x, camera.getEye().z - middle.z), 0, 1e-2);
            EXPECT_NEAR(camera.getEye().y, ground(middle.x, middle.z) + 10, 1e-2);
        } else {
            int cx = 0, cy = 0;
            EXPECT_TRUE(viewer->project(middle, &cx, &cy));
            EXPECT_GT(changedAround(pixels, without, middle, 80), 1000);
        }
        copyTile(pixels, shot.mode == 13 ? camera.getTarget() : middle, modes, kSheetColumns, static_cast<int>(i % kSheetColumns),
                 static_cast<int>(i / kSheetColumns));
    }
    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "camera_modes.png", modes, kTile * kSheetColumns, kTile * 3));
}
