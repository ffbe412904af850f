/*
 * Drives a UnitCamera over a fake battle and checks which unit it follows and what it writes into
 * that unit's camera work. Input, a lost unit or the end of the battle makes the camera pick a
 * unit and set the mode and flags in its UnitCameraInfo; the unit's own update then moves the eye,
 * which the camera shows. Tests that need a mode to run its course call frames, which steps both,
 * while those about the three-second delays mostly step the camera alone. The top-down view works
 * out its eye from the unit's position instead.
 */
#include "game/units/UnitCamera.h"

#include "tests/support/GameDoubles.h"
#include "tests/support/TempDir.h"

#include "commonlib/gui/QZKeyEvent.h"
#include "commonlib/gui/QZMouseEvent.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/units/UnitCameraInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60;

QZCommonLib::QZKeyEvent key(uint32_t code) {
    QZCommonLib::QZKeyEvent event;
    event.virtualKey = code;
    return event;
}

// Four player units (deck indexes 0 to 3, spread along x) and two enemies in
// a running battle, and the camera over them.
struct UnitCameraTest : testing::Test {
    // Declared first so that it is destroyed last: the units and the camera are given its address.
    FakeGameInformation game;
    std::vector<std::unique_ptr<FakeCommandUnit>> players, enemies;
    UnitCamera camera{&game};

    void SetUp() override {
        for (int32_t i = 0; i < 4; ++i) {
            players.push_back(std::make_unique<FakeCommandUnit>(1, &game));
            players.back()->setDeckIndex(i);
            players.back()->drawnPosition = D3DXVECTOR3(100.0f * i, 0, 0);
            // The game is handed raw pointers, and the vectors own the units. Players go into
            // playerUnits as well, in deck order; enemies go into the common list alone.
            game.addUnit(players.back().get());
            game.playerUnits.push_back(players.back().get());
        }
        for (int32_t i = 0; i < 2; ++i) {
            enemies.push_back(std::make_unique<FakeCommandUnit>(0, &game));
            enemies.back()->drawnPosition = D3DXVECTOR3(100.0f * i, 0, -300);
            game.addUnit(enemies.back().get());
        }
    }
    UnitCameraInfo& work(int32_t player) { return players[player]->cameraInfo; }
    // The camera work as a unit is built with it.
    static void unfilmed(FakeCommandUnit& unit) {
        UnitCameraInfo& info = unit.cameraInfo;
        // The end-of-battle and lost-unit tests call this for each row, so that modes and flags
        // left by one row do not reach the next.
        info.mode = info.previousMode = 0;
        info.returnMode = 4;
        info.active = info.locked = info.restartRequested = false;
        info.fresh = true;
    }
    // The scene's frame: the camera, then every unit's camera work.
    void frames(float seconds) {
        // The small margin keeps rounding in the summed time from adding a frame: 0.1 s is six
        // steps, not seven.
        for (float t = 0; t < seconds - 1e-6f; t += kStep) {
            camera.update(kStep);
            camera.updateView();
            for (ICommandUnit* unit : game.allUnits) unit->updateCameraWork(kStep);
        }
    }
    void press(uint32_t code) {
        const QZCommonLib::QZKeyEvent event = key(code);
        camera.keyPressed(&event);
    }
    void wheel(uint32_t button) {
        QZCommonLib::QZMouseEvent event;
        event.kind = 1;
        // Button 8 raises the selected step and 16 lowers it.
        event.button = button;
        camera.mousePressed(&event);
    }
};

}  // namespace

TEST_F(UnitCameraTest, AttachingStartsACameraWorkThatNeverRanFromAboveTheField) {
    camera.setUnit(players[0].get());
    EXPECT_EQ(camera.getUnit(), players[0].get());
    EXPECT_TRUE(work(0).active);
    EXPECT_EQ(work(0).currentEye, D3DXVECTOR3(0, 100, 10));
    frames(0.1f);
    EXPECT_EQ(work(0).mode, 4);
    EXPECT_EQ(camera.getEye(), work(0).currentEye);  // the view shows the camera work
}

TEST_F(UnitCameraTest, ALostUnitGivesTheNextActivePlayerUnitAfterThreeSeconds) {
    struct Row {
        int32_t followed;
        std::vector<int32_t> lost;
        int32_t next;
    };
    // The search starts after the followed unit in deck order, skips the fallen and wraps round.
    // In the last row 2 is followed and 3 and 0 are down as well, so it comes to 1.
    for (const Row& row : {Row{1, {1}, 2}, Row{1, {1, 2}, 3}, Row{3, {3}, 0}, Row{2, {2, 3, 0}, 1}}) {
        UnitCamera fresh(&game);
        for (auto& player : players) {
            player->active = true;
            unfilmed(*player);
            player->cameraInfo.mode = 4;
            // Cleared here so that the flag found set on the next unit below can only come from
            // the camera's switch.
            player->cameraInfo.fresh = false;
        }
        fresh.setUnit(players[row.followed].get());
        work(row.followed).active = true;
        for (int32_t lost : row.lost) players[lost]->active = false;
        // 2.9 s stays below the three-second limit and the 0.2 s after it passes it, which leaves
        // room for the rounding of the steps.
        for (float t = 0; t < 2.9f; t += kStep) fresh.update(kStep);
        EXPECT_EQ(fresh.getUnit(), players[row.followed].get()) << "followed " << row.followed;
        for (float t = 0; t < 0.2f; t += kStep) fresh.update(kStep);
        EXPECT_EQ(fresh.getUnit(), players[row.next].get()) << "followed " << row.followed;
        EXPECT_EQ(work(row.next).mode, 11);  // flown to
        EXPECT_TRUE(work(row.next).fresh);
        EXPECT_FALSE(work(row.followed).active);
        EXPECT_EQ(fresh.getLostTime(), 0);
    }
}

TEST_F(UnitCameraTest, TheCameraButtonOnTheFollowedUnitCyclesItsCameraWork) {
    camera.setUnit(players[0].get());
    frames(0.1f);
    ASSERT_EQ(work(0).mode, 4);
    std::vector<int32_t> modes{work(0).mode};
    // Modes 10 and 9 are swings that end by themselves in 7 and 6, so those presses log two modes.
    // The six presses give 10 and 7, 9 and 6, 8, 4, 10 and 7, 9 and 6: with the starting 4, eleven
    // entries.
    for (int i = 0; i < 6; ++i) {
        camera.switchUnit(players[0].get(), false);
        modes.push_back(work(0).mode);
        frames(1.1f);  // a swing ends by itself
        if (work(0).mode != modes.back()) modes.push_back(work(0).mode);
    }
    EXPECT_EQ(modes, (std::vector<int32_t>{4, 10, 7, 9, 6, 8, 4, 10, 7, 9, 6}));
    EXPECT_EQ(work(0).returnMode, 6);
}

TEST_F(UnitCameraTest, ASwitchIsDroppedWhileTheCameraWorkSwingsOrFollowsABullet) {
    camera.setUnit(players[0].get());
    frames(0.1f);
    // During a swing both uses of the button are refused: going to another unit and cycling the
    // unit already followed.
    for (int32_t mode : {9, 10}) {
        work(0).mode = mode;
        camera.switchUnit(players[1].get(), false);
        EXPECT_EQ(camera.getUnit(), players[0].get()) << "mode " << mode;
        camera.switchUnit(players[0].get(), false);
        EXPECT_EQ(work(0).mode, mode);
    }
    work(0).mode = 4;
    // locked is set while the camera work follows a bullet. It blocks the switch by itself, as
    // mode 4 alone does not.
    work(0).locked = true;
    camera.switchUnit(players[1].get(), false);
    EXPECT_EQ(camera.getUnit(), players[0].get());
    work(0).locked = false;
    players[1]->active = false;
    camera.switchUnit(players[1].get(), false);  // inactive
    EXPECT_EQ(camera.getUnit(), players[0].get());
    players[1]->active = true;
    camera.switchUnit(players[1].get(), false);
    EXPECT_EQ(camera.getUnit(), players[1].get());
    // Mode 11 is the flight to the new unit, and returnMode is what the work goes on with when it
    // lands.
    EXPECT_EQ(work(1).mode, 11);
    EXPECT_EQ(work(1).returnMode, 4);
    EXPECT_FALSE(work(0).active);
}

TEST_F(UnitCameraTest, TheKeysPickPlayerUnitsAndSetTheModeOnlyWhileTheBattleRuns) {
    camera.setUnit(players[0].get());
    frames(0.1f);
    // The digit keys are 49 and up for deck index 0 and up, so 51 picks players[2].
    press(49);  // the unit already followed
    EXPECT_EQ(camera.getUnit(), players[0].get());
    press(51);
    EXPECT_EQ(camera.getUnit(), players[2].get());
    // Long enough for the flight to the unit to end, so that the modes below are set on a work at
    // rest.
    frames(1.5f);
    players[2]->weaponType = 3;
    press(115);  // F4
    EXPECT_EQ(work(2).mode, 4);
    // The key also copies the unit's current weapon type into the work, and the restart request
    // makes the view cut instead of blend.
    EXPECT_EQ(work(2).weaponType, 3);
    EXPECT_TRUE(work(2).restartRequested);
    for (uint32_t f : {112u, 113u, 114u}) {
        press(f);
        // 112 to 114 are F1 to F3 and give the modes 6, 7 and 8.
        EXPECT_EQ(work(2).mode, static_cast<int32_t>(f) - 106);
        EXPECT_EQ(work(2).returnMode, work(2).mode);
    }
    // With the battle in another state both keys are ignored: the mode stays at the 8 that F3 set,
    // and 52 does not move the camera to players[3].
    game.state = 2;
    press(112);
    press(52);
    EXPECT_EQ(work(2).mode, 8);
    EXPECT_EQ(camera.getUnit(), players[2].get());
}

TEST_F(UnitCameraTest, TheEndOfBattleCameraStartsThreeSecondsAfterTheRunStops) {
    struct Row {
        int32_t result;
        bool followedLost;
        const ICommandUnit* expected;
        int32_t mode;
    };
    // Stays down for every row, so the first player unit standing is players[1].
    players[0]->active = false;  // the first player unit has fallen
    const Row rows[] = {
        {1, false, players[1].get(), 12},  // won: the first player unit standing
        {2, false, players[2].get(), 6},   // lost, the followed unit alive: no change
        {2, true, enemies[0].get(), 12},   // lost with the followed unit: the first enemy standing
        {0, true, enemies[0].get(), 12},
    };
    // In the rows with a fallen followed unit players[3] still stands, yet the camera goes to an
    // enemy: the end of the battle takes precedence over the search for the next player unit.
    for (const Row& row : rows) {
        for (auto* list : {&players, &enemies})
            for (auto& unit : *list) unfilmed(*unit);
        UnitCamera fresh(&game);
        game.state = 1;
        fresh.setUnit(players[2].get());
        // The comma runs both updates in each step. The camera work has to run first, so that the
        // mode 6 set below is not overwritten by its start.
        for (float t = 0; t < 0.1f; t += kStep) fresh.update(kStep), players[2]->updateCameraWork(kStep);
        work(2).mode = 6;
        players[2]->active = !row.followedLost;
        game.state = 4;
        game.battleResult = row.result;
        for (float t = 0; t < 2.9f; t += kStep) fresh.update(kStep);
        EXPECT_TRUE(fresh.isEndCameraPending());
        for (float t = 0; t < 0.2f; t += kStep) fresh.update(kStep);
        EXPECT_FALSE(fresh.isEndCameraPending()) << "result " << row.result;
        ASSERT_EQ(fresh.getUnit(), row.expected) << "result " << row.result;
        UnitCameraInfo* followed = fresh.getUnit()->getCameraInfo();
        EXPECT_EQ(followed->mode, row.mode) << "result " << row.result;
        EXPECT_EQ(followed->restartRequested, row.mode == 12);
        if (row.expected == enemies[0].get()) {
            EXPECT_TRUE(followed->active);
            EXPECT_FALSE(work(2).active);
        }
        // Back on its feet for the next row, which follows the same unit.
        players[2]->active = true;
    }
}

TEST_F(UnitCameraTest, TheTopDownSwitchBlendsOverHalfASecondToAboveTheUnit) {
    camera.setUnit(players[0].get());
    // One second is past the half-second blend, so the next switch starts from rest at (0, 100,
    // 0).
    camera.updateTopDown(1);
    EXPECT_EQ(camera.getEye(), D3DXVECTOR3(0, 100, 0));
    EXPECT_EQ(camera.getTarget(), D3DXVECTOR3(0, 0, 0));

    players[3]->drawnPosition = D3DXVECTOR3(300, 7, 40);
    camera.switchUnitTopDown(players[3].get(), false);
    // Half of the blend: midway between (0, 100, 0) and (300, 100, 40) is (150, 100, 20). The
    // unit's own height of 7 enters neither the eye nor the target.
    camera.updateTopDown(0.25f);
    EXPECT_NEAR(camera.getEye().x, 150, 1e-3);
    EXPECT_NEAR(camera.getEye().z, 20, 1e-3);
    EXPECT_NEAR(camera.getEye().y, 100, 1e-3);
    camera.updateTopDown(0.25f);
    EXPECT_EQ(camera.getEye(), D3DXVECTOR3(300, 100, 40));
    EXPECT_EQ(camera.getTarget(), D3DXVECTOR3(300, 0, 40));
    EXPECT_EQ(work(3).mode, 0);  // the camera work is not touched

    // The end of a lost battle gives the view from the unit.
    game.state = 4;
    game.battleResult = 2;
    // updateTopDown runs the three-second end delay itself. The unit keeps being followed and gets
    // mode 13, where the other view uses 12.
    for (float t = 0; t < 3.1f; t += kStep) camera.updateTopDown(kStep);
    EXPECT_EQ(work(3).mode, 13);
}

TEST_F(UnitCameraTest, TheWheelStepsWrapPastTheirBounds) {
    // The key stays held for the rest of the test, so the cases below for the other steps need
    // cameras of their own.
    press(16);  // Shift: the yaw step
    std::vector<float> steps;
    for (int i = 0; i < 26; ++i) {
        wheel(8);
        steps.push_back(camera.getYawStep());
    }
    EXPECT_EQ(steps.front(), 7);
    // The step starts at 6, so entry i is 7 + i up to 30 at index 23; the next notch goes back to
    // 6.
    EXPECT_EQ(steps[23], 30);
    EXPECT_EQ(steps[24], 6);
    EXPECT_EQ(steps[25], 7);
    // From 7, seven notches reach 0 and the other three change nothing: going down stops, it does
    // not wrap.
    for (int i = 0; i < 10; ++i) wheel(16);
    EXPECT_EQ(camera.getYawStep(), 0);  // never below 0
    EXPECT_EQ(camera.getMoveStep(), 20);

    UnitCamera other(&game);
    const QZCommonLib::QZKeyEvent ctrl = key(17);
    other.keyPressed(&ctrl);
    QZCommonLib::QZMouseEvent up;
    up.button = 8;
    for (int i = 0; i < 17; ++i) other.mousePressed(&up);
    EXPECT_EQ(other.getPitchStep(), 4);  // 20, then back to 4
    UnitCamera third(&game);
    // Without a modifier the wheel sets the move step. It starts at 20, 180 notches bring it to
    // 200, and the last one wraps to 30, not to the starting value.
    for (int i = 0; i < 181; ++i) third.mousePressed(&up);
    EXPECT_EQ(third.getMoveStep(), 30);  // 200, then 30
}

TEST_F(UnitCameraTest, ALeftDragTurnsTheFreeLookOneStepPerEvent) {
    QZCommonLib::QZMouseEvent drag;
    drag.buttons = 1;
    drag.x = 500;
    drag.y = 10;
    // The distance dragged does not count: 500 across and 10 down give one yaw step of 6 degrees
    // and one pitch step of 4, here in radians.
    camera.mouseDragged(&drag);  // from (0, 0): right and down
    EXPECT_NEAR(camera.getFreeYaw(), 6 * 0.017453292f, 1e-6);
    EXPECT_NEAR(camera.getFreePitch(), 4 * 0.017453292f, 1e-6);
    // 4 + 20 * 4 would be 84 degrees, so the limit of 60 is reached on the way. x stays put, so
    // the yaw must not move.
    for (int i = 0; i < 20; ++i) {
        drag.y += 1;
        camera.mouseDragged(&drag);
    }
    EXPECT_NEAR(camera.getFreePitch(), 1.0471976f, 1e-6);  // 60 degrees at most
    // Bit 1 is the left button and bit 4 the right. The move to x = 0 would turn the view back if
    // it counted.
    drag.buttons = 5;  // left with right: not a turn
    drag.x = 0;
    camera.mouseDragged(&drag);
    EXPECT_NEAR(camera.getFreeYaw(), 6 * 0.017453292f, 1e-6);
}

TEST_F(UnitCameraTest, WithNoUnitAnUpdateNeitherCrashesNorWritesTheStartMode) {
    TempDir dir;
    Preference preference(dir.path().string());
    preference.setBeginCameraMode(7);
    Application::setPreference(&preference);
    game.state = 4;
    // Five seconds outlast the three-second delays, so both updates also pass the point where they
    // would look for a unit.
    for (float t = 0; t < 5; t += kStep) {
        camera.update(kStep);
        camera.updateTopDown(kStep);
        camera.updateView();
    }
    EXPECT_EQ(preference.getBeginCameraMode(), 7);
    EXPECT_TRUE(camera.isEndCameraPending());  // nothing to start without a unit
    EXPECT_EQ(camera.getEye(), D3DXVECTOR3(300, 100, 0));

    // With a unit the mode it films is kept for the next battle.
    camera.setUnit(players[0].get());
    work(0).mode = 6;
    camera.update(kStep);
    EXPECT_EQ(preference.getBeginCameraMode(), 6);
    // The preference is a local object, so the pointer to it must be cleared before it goes out of
    // scope.
    Application::setPreference(nullptr);
}
