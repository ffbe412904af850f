#include "game/units/UnitCameraInfo.h"

#include "tests/support/GameDoubles.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/HeightMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr float kStep = 1.0f / 60;

::testing::AssertionResult near(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-3f) {
    const D3DXVECTOR3 d = actual - expected;
    if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

bool finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float flatDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A unit at the origin facing (0, 0, -1) over flat ground at height 0, an
// enemy that becomes its best target when a test says so, and the unit's
// camera work running.
struct CameraWork : testing::Test {
    FakeGameInformation game;
    FakeCommandUnit unit{0, &game};
    FakeCommandUnit enemy{1, &game};
    UnitCameraInfo& work = unit.cameraInfo;

    void SetUp() override { work.active = true; }
    void target(const D3DXVECTOR3& at) {
        enemy.drawnPosition = at;
        unit.bestTarget = &enemy;
    }
    // Starts a mode as the F-keys do (cut) or as the cycle does (blend).
    void start(int32_t mode, bool cut) {
        work.mode = mode;
        work.returnMode = mode;
        work.restartRequested = cut;
    }
    void run(float seconds, float step = kStep) {
        for (float t = 0; t < seconds - 1e-6f; t += step) work.update(step);
    }
};

}  // namespace

// ------------------------------------------------------------ segments and blends

TEST_F(CameraWork, AModeSetByKeyCutsToItsGoalAndOneSetByTheCycleBlendsOverASecond) {
    const D3DXVECTOR3 farChaseEye(0, 20, 25);  // 25 behind, 20 above the ground under the unit
    start(6, true);
    work.update(kStep);
    EXPECT_TRUE(near(work.currentEye, farChaseEye));
    EXPECT_TRUE(near(work.currentTarget, D3DXVECTOR3(0, 0, -200)));
    EXPECT_FALSE(work.restartRequested);

    start(8, false);  // the cycle's next mode: a blend from the far chase
    run(0.5f);
    EXPECT_FALSE(near(work.currentEye, farChaseEye, 1));
    EXPECT_FALSE(near(work.currentEye, D3DXVECTOR3(0, 45, 80), 1));
    run(1.0f);
    EXPECT_TRUE(near(work.currentTarget, D3DXVECTOR3(0, 0, -20)));
    EXPECT_NEAR(work.currentEye.y, 45, 1e-3);  // the high chase, its eye closing in behind
}

TEST_F(CameraWork, TheFirstFrameKeepsItsStartAndGoesOnInMode4) {
    unit.weaponType = 2;
    work.beginSegmentFrom(D3DXVECTOR3(0, 100, 10), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0));
    work.update(kStep);
    EXPECT_EQ(work.mode, 4);
    EXPECT_EQ(work.startEye, work.currentEye);
    EXPECT_EQ(work.goalTarget, work.currentTarget);
    EXPECT_TRUE(near(work.currentEye, D3DXVECTOR3(0, 100, 10)));
    run(1.1f);  // then the gun follow from there
    EXPECT_EQ(work.weaponType, 2);
    EXPECT_TRUE(near(work.currentTarget, D3DXVECTOR3(0, 0, -50)));  // 50 ahead without a target
    EXPECT_NEAR(work.currentEye.y, 20, 1e-3);
}

TEST_F(CameraWork, AfterTheFlightTheReturnModeBeginsFullyBlended) {
    work.returnMode = 6;
    work.mode = 11;
    work.beginSegmentFrom(D3DXVECTOR3(200, 80, 0), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(200, 0, 0));
    int frames = 0;
    while (work.mode == 11 && frames < 600) {
        work.update(kStep);
        ++frames;
    }
    ASSERT_EQ(work.mode, 6);
    work.update(kStep);
    EXPECT_TRUE(near(work.currentEye, D3DXVECTOR3(0, 20, 25)));
    EXPECT_TRUE(near(work.currentTarget, D3DXVECTOR3(0, 0, -200)));
}

TEST_F(CameraWork, TheFlightRunsAtHalfSpeedFromSeventyPerCentOn) {
    work.mode = 11;
    work.returnMode = 6;
    work.update(0.1f);  // the segment begins
    float before = work.elapsed;
    int fullSpeed = 0, halfSpeed = 0;
    while (work.mode == 11) {
        const bool late = before / 0.9f >= 0.7f;
        work.update(0.1f);
        if (work.mode != 11) break;
        const float advanced = work.elapsed - before;
        if (late) {
            EXPECT_NEAR(advanced, 0.05f, 1e-5) << "at " << before;
            ++halfSpeed;
        } else {
            EXPECT_NEAR(advanced, 0.1f, 1e-5) << "at " << before;
            ++fullSpeed;
        }
        before = work.elapsed;
    }
    EXPECT_EQ(fullSpeed, 7);  // 0.1 .. 0.7 of 0.9 s at full speed
    EXPECT_GE(halfSpeed, 3);
}

// The flight's eye follows the Hermite curve from the start eye to the goal
// (mode 6 here: 25 behind the unit, 20 up) with tangents through the control
// point C = start + m k/2 + (0, min(k, 100), 0), k and m the distance and
// direction from the previous unit. At s = 1/2 the curve stands at
// 3/8 start + 1/4 C + 3/8 goal.
TEST_F(CameraWork, TheFlightBetweenUnitsFollowsTheHermiteCurve) {
    struct Row {
        D3DXVECTOR3 unitAt;
        float heading;
        D3DXVECTOR3 focus, startEye;
        D3DXVECTOR3 goal, middle;  // worked by hand
    };
    const Row rows[] = {
        // k 100 along -z: C (0, 150, 50)
        {{0, 0, 0}, 0, {0, 0, 100}, {0, 50, 100}, {0, 20, 25}, {0, 63.75f, 59.375f}},
        // facing -x; k 30 along -z: C (80, 70, 45)
        {{100, 0, 0}, std::numbers::pi_v<float> / 2, {100, 0, 30}, {80, 40, 60}, {125, 20, 0}, {96.875f, 40, 33.75f}},
        // no distance flown: C is the start eye
        {{0, 0, 0}, 0, {0, 0, 0}, {10, 30, -10}, {0, 20, 25}, {6.25f, 26.25f, 3.125f}},
    };
    for (const Row& row : rows) {
        FakeCommandUnit flier(0, &game);
        flier.drawnPosition = row.unitAt;
        flier.drawnHeading = row.heading;
        UnitCameraInfo& flight = flier.cameraInfo;
        flight.active = true;
        flight.beginSegmentFrom(row.startEye, D3DXVECTOR3(0, 0, 0), row.focus);
        flight.mode = 11;
        flight.returnMode = 6;
        flight.update(0);  // the segment begins: s = 0
        EXPECT_TRUE(near(flight.currentEye, row.startEye));
        flight.update(0.45f);  // s = 1/2
        EXPECT_TRUE(near(flight.currentEye, row.middle));
        EXPECT_TRUE(near(flight.goalEye, row.goal));
        flight.update(0.45f);  // s = 1
        EXPECT_TRUE(near(flight.currentEye, row.goal));
        EXPECT_EQ(flight.mode, 6);
    }
}

// ------------------------------------------------------------ mode geometry

TEST_F(CameraWork, TheFrontViewSettlesTowardsTheTargetAndClosesInAtItsSide) {
    target({100, 0, 0});
    start(7, true);
    run(0.5f);
    EXPECT_TRUE(near(work.currentEye, D3DXVECTOR3(25, 5, 0)));  // 25 towards the target, 5 above the ground
    EXPECT_TRUE(near(work.currentTarget, D3DXVECTOR3(0, 12, 0)));  // the unit's middle
    run(3);
    EXPECT_FALSE(work.sidePhase);  // the target is farther than the eye

    enemy.drawnPosition = {28, 0, 0};  // within the eye's distance plus 5
    run(0.5f);
    EXPECT_TRUE(work.sidePhase);  // 2 s have passed since the last phase change
    run(1.5f);
    EXPECT_NEAR(flatDistance(work.currentEye, unit.drawnPosition), 18, 1e-2);
    EXPECT_NEAR(work.currentEye.y, 5, 1e-3);
}

TEST_F(CameraWork, CloseQuartersTakeTheSideViewWithin50AndLeaveItBeyond50EachAfterTwoSeconds) {
    unit.weaponType = 1;
    start(4, false);
    target({0, 0, -40});
    run(1.5f);
    EXPECT_FALSE(work.sidePhase);  // within 50, but not 2 s yet
    run(0.6f);
    EXPECT_TRUE(work.sidePhase);

    enemy.drawnPosition = {0, 0, -80};
    run(1.5f);
    EXPECT_TRUE(work.sidePhase);  // beyond 50, but not 2 s since the change
    run(0.6f);
    EXPECT_FALSE(work.sidePhase);
    enemy.drawnPosition = {0, 0, -70};
    run(3);
    EXPECT_FALSE(work.sidePhase);  // never within 50
}

TEST_F(CameraWork, TheBulletFollowSkipsTheFirstBulletLocksOnTheNextAndHoldsASecondAfterIt) {
    unit.weaponType = 4;
    start(4, false);
    unit.liveBulletDrawn = true;  // fired right after the segment began
    unit.liveBulletPosition = {0, 30, -100};
    run(0.5f);
    EXPECT_FALSE(work.locked);
    EXPECT_TRUE(work.fresh);

    unit.liveBulletDrawn = false;
    run(1);
    EXPECT_FALSE(work.fresh);  // the segment has blended fully

    unit.liveBulletDrawn = true;
    run(0.2f);
    EXPECT_TRUE(work.locked);
    const D3DXVECTOR3 bulletGoal = work.goalEye;
    EXPECT_NEAR(bulletGoal.y, 55, 1e-3);  // 25 above the bullet
    EXPECT_EQ(work.bulletEye, bulletGoal);

    unit.liveBulletDrawn = false;  // gone: hold on its last view
    run(0.9f);
    EXPECT_TRUE(work.locked);
    EXPECT_EQ(work.goalEye, bulletGoal);
    run(0.15f);
    EXPECT_FALSE(work.locked);
    EXPECT_GE(work.elapsed, 0.5f);  // back to the standard view, starting half-way
}

TEST_F(CameraWork, ATargetStandingOnTheUnitGivesAFiniteViewInEveryMode) {
    target(unit.drawnPosition);
    struct Case {
        int32_t mode, weaponType;
    };
    for (const Case c : {Case{4, 1}, Case{4, 2}, Case{4, 4}, Case{6, 0}, Case{7, 0}, Case{8, 0}, Case{9, 0},
                         Case{10, 0}, Case{11, 0}, Case{12, 0}, Case{13, 0}}) {
        unit.weaponType = c.weaponType;
        work.returnMode = 7;
        work.mode = c.mode;
        work.beginSegmentFrom(D3DXVECTOR3(0, 30, 30), D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0, 0));
        run(0.5f);
        EXPECT_TRUE(finite(work.currentEye)) << "mode " << c.mode << " type " << c.weaponType;
        EXPECT_TRUE(finite(work.currentTarget)) << "mode " << c.mode << " type " << c.weaponType;
    }
}

TEST_F(CameraWork, TheSwingsEndInTheFrontViewAndTheFarChase) {
    start(10, false);
    run(1.05f);
    EXPECT_EQ(work.mode, 7);
    start(9, false);
    run(1.05f);
    EXPECT_EQ(work.mode, 6);
}

TEST_F(CameraWork, AnInactiveCameraWorkDoesNothing) {
    work.active = false;
    start(6, true);
    run(1);
    EXPECT_EQ(work.currentEye, D3DXVECTOR3(-1, 0, 0));
    EXPECT_EQ(work.previousMode, 0);
}

TEST(CameraWorkTerrain, TheEyeKeepsTwoAboveTheGroundAndNeverRisesAbove200) {
    const auto field = loadSampleBattlefield();
    FakeGameInformation game;
    game.heightMap = field.get();
    FakeCommandUnit unit(0, &game);
    UnitCameraInfo& work = unit.cameraInfo;
    const D3DXVECTOR3 at(-120, 0, 260);
    const float h = field->getHeight(at);
    struct Row {
        float eyeY, expected;
    };
    for (const Row row : {Row{h - 30, h + 2}, Row{h + 1, h + 2}, Row{h + 1.5f, h + 1.5f}, Row{250, 200}}) {
        work.currentEye = D3DXVECTOR3(at.x, row.eyeY, at.z);
        work.clampEyeHeight();
        EXPECT_FLOAT_EQ(work.currentEye.y, row.expected) << "from " << row.eyeY;
    }

    // Over a run of every mode on the sample field the eye stays over the ground.
    unit.drawnPosition = D3DXVECTOR3(at.x, h, at.z);
    work.active = true;
    for (int32_t mode : {4, 6, 7, 8, 10, 9, 12, 13}) {
        unit.weaponType = 2;
        work.mode = mode;
        for (int frame = 0; frame < 90; ++frame) {
            unit.drawnHeading += 0.02f;
            work.update(kStep);
            EXPECT_GT(work.currentEye.y, field->getHeight(work.currentEye) + 1) << "mode " << mode;
        }
    }
}
