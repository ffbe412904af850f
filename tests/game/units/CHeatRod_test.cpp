// The heat-rod whip's shape over its owner's attack motion: the reach by the
// key-frame table, the chain's angles, the sampled curve (one finite point
// when coiled, the table's count toward a far target), and where a segment
// model is turned between two curve points.
#include "tests/support/GameDoubles.h"
#include "tests/support/MathsMatchers.h"

#include <game/units/CHeatRod.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

class HeatRodTest : public ::testing::Test {
protected:
    void SetUp() override {
        owner.position = D3DXVECTOR3(100, 0, 50);
        whip.setOwner(&owner);
    }
    // The whip at that weapon motion frame.
    void at(int32_t frame) {
        owner.weaponMotionFrame = frame;
        whip.update(0.016f);
    }
    void target(float distance) {
        enemy.position = owner.position + D3DXVECTOR3(0.6f * distance, 7, 0.8f * distance);  // height not counted
        owner.bestTarget = &enemy;
    }

    FakeCommandUnit owner, enemy{1};
    CHeatRod whip;
};

bool allFinite(const std::vector<D3DXVECTOR3>& points) {
    for (const D3DXVECTOR3& p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

}  // namespace

TEST_F(HeatRodTest, ReachFollowsTheKeyFrameTable) {
    EXPECT_FLOAT_EQ(whip.getReach(), 300) << "before any update";
    EXPECT_TRUE(whip.curve().empty());
    whip.setOwner(nullptr);
    at(216960);
    EXPECT_FLOAT_EQ(whip.getReach(), 300) << "no owner: nothing happens";
    whip.setOwner(&owner);

    target(120);
    struct Case {
        int32_t frame;
        float reach;
    };
    const Case cases[] = {
        {0, 0.1f},       {215359, 0.1f},  {215360, 0.1f},      {216160, 60},   {216960, 120}, {217400, 120},
        {217712, 120},   {217760, 116.4f}, {219040, 79.2f},     {219280, 39.6f}, {219520, 0.1f}, {219521, 0.1f},
        {400000, 0.1f},
    };
    for (const Case& c : cases) {
        at(c.frame);
        EXPECT_NEAR(whip.getReach(), c.reach, 1e-3f) << "frame " << c.frame;
    }
    owner.bestTarget = nullptr;
    at(217000);
    EXPECT_FLOAT_EQ(whip.getReach(), 300) << "full reach without target";
}

TEST_F(HeatRodTest, TheChainFollowsTheSegmentAngles) {
    float degrees[3];
    D3DXVECTOR3 axis;
    // Outside the motion: phase 1 at fraction 0, the key-1 angles.
    CHeatRod::segmentAngles(100, degrees, &axis);
    EXPECT_FLOAT_EQ(degrees[1], 90);
    EXPECT_FLOAT_EQ(degrees[2], 180);
    EXPECT_TRUE(vectorNear(axis, D3DXVECTOR3(0.70710678f, 0, -0.70710678f)));
    // Halfway through phase 4.
    CHeatRod::segmentAngles(218400, degrees, &axis);
    EXPECT_NEAR(degrees[0], 7.5f, 1e-3f);
    EXPECT_NEAR(degrees[1], 7.5f, 1e-3f);
    EXPECT_NEAR(degrees[2], -27.5f, 1e-3f);
    EXPECT_TRUE(vectorNear(axis, D3DXVECTOR3(-0.70710678f, 0, -0.70710678f)));

    // At full reach every segment hangs straight along -y: P3 at the reach.
    target(90);
    at(217000);
    D3DXVECTOR3 a, b;
    EXPECT_TRUE(vectorNear(*whip.getPointA(&a), D3DXVECTOR3(0, 0, 0)));
    EXPECT_TRUE(vectorNear(*whip.getPointB(&b), D3DXVECTOR3(0, -90, 0), 1e-3f));
    const std::vector<D3DXVECTOR3> curve = whip.curve();
    ASSERT_EQ(curve.size(), static_cast<size_t>(90 * 0.90909094f + 1));
    EXPECT_TRUE(vectorNear(curve.front(), a));
    EXPECT_TRUE(vectorNear(curve.back(), b, 1e-3f));
}

TEST_F(HeatRodTest, CoiledItSamplesOneFinitePointAndFarItSamplesMany) {
    at(0);
    const std::vector<D3DXVECTOR3> coiled = whip.curve();
    ASSERT_EQ(coiled.size(), 1u);
    EXPECT_TRUE(allFinite(coiled));
    EXPECT_TRUE(vectorNear(coiled[0], D3DXVECTOR3(0, 0, 0)));

    target(2000);
    at(217000);
    const std::vector<D3DXVECTOR3> far = whip.curve();
    EXPECT_EQ(far.size(), static_cast<size_t>(2000 * 0.90909094f + 1));
    EXPECT_TRUE(allFinite(far));
}

TEST(HeatRodSegment, TheSegmentModelsMinusZRunsAlongTheStep) {
    // Near the whip's rest direction the turn lays the model along the step
    // within a few degrees; along +z there is no turn (a zero vector part).
    const D3DXVECTOR3 from(1, 2, 3);
    for (const D3DXVECTOR3& step : {D3DXVECTOR3(0, -1, 0), D3DXVECTOR3(0.3f, -1, 0.2f), D3DXVECTOR3(0, -1, -0.4f)}) {
        D3DXVECTOR3 direction;
        D3DXVec3Normalize(&direction, &step);
        const D3DXMATRIX m = CHeatRod::segmentMatrix(from, from + step);
        const D3DXVECTOR3 origin(m._41, m._42, m._43);
        EXPECT_TRUE(vectorNear(origin, from));
        D3DXVECTOR3 laid;
        const D3DXVECTOR3 minusZ(0, 0, -1);
        D3DXVec3TransformNormal(&laid, &minusZ, &m);
        EXPECT_GT(D3DXVec3Dot(&laid, &direction), std::cos(D3DXToRadian(8.0f)));
    }
    const D3DXMATRIX straight = CHeatRod::segmentMatrix(from, from + D3DXVECTOR3(0, 0, 2));
    D3DXMATRIX expected;
    D3DXMatrixTranslation(&expected, 1, 2, 3);
    EXPECT_TRUE(matrixNear(straight, expected));
}

TEST(ThreadedHeatRod, TheLogicThreadsUpdatesLeaveTheDrawnCurveWhole) {
    // The unit's update reshapes the whip on the logic thread while the main
    // thread copies its curve for a draw: every copy is one update's curve,
    // its points finite and as many as that update's reach samples.
    FakeCommandUnit owner, enemy{1};
    owner.bestTarget = &enemy;
    CHeatRod whip;
    whip.setOwner(&owner);
    std::atomic<bool> done{false};
    std::thread logic([&] {
        for (int i = 0; i < 2000; ++i) {
            owner.weaponMotionFrame = 215360 + (i * 37) % 4200;
            enemy.position = D3DXVECTOR3(0, 0, static_cast<float>(10 + i % 90));
            whip.update(0.016f);
        }
        done = true;
    });
    int copies = 0;
    while (!done) {
        const std::vector<D3DXVECTOR3> curve = whip.curve();
        EXPECT_TRUE(allFinite(curve));
        EXPECT_LE(curve.size(), static_cast<size_t>(100 * 0.90909094f + 1));
        D3DXVECTOR3 end;
        whip.getPointB(&end);
        EXPECT_TRUE(std::isfinite(end.y) && std::isfinite(whip.getReach()));
        ++copies;
    }
    logic.join();
    EXPECT_GT(copies, 0);
}
