// Spark bursts: the parameter defaults, the sparks drawn from their ranges,
// flight on the eased clock, shrinking, falling sparks coming to rest 0.2
// above the sample battlefield and shrinking on there, the burst's end, the
// streaks of sparks relative to a unit built on its drawn position, and the
// whole burst drawn in one call.
#include "EffectScene.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/SparkBillboardEffect.h"

#include <d3d9_layer.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Starts from sparkDefaults, so every field not set here has its default, such as no gravity, no
// shrinking, streaks and a travel time of 10000. Speeds come out between 10 and 15, widths between
// 2 and 3, lengths between 3 and 4. With relative off, spark positions need no unit, which lets
// most tests pass nullptr for it.
SparkParam burst() {
    SparkParam p;
    sparkDefaults(p);
    p.sparkCount = 20;
    p.speedMin = 10;
    p.speedRange = 5;
    p.widthMin = 2;
    p.widthRange = 1;
    p.lengthMin = 3;
    p.lengthRange = 1;
    p.relative = false;
    return p;
}

// One frame of the given length. A burst ends with its animation, so this length sets its
// lifetime, and a test that updates a burst repeatedly has to give it one first.
std::unique_ptr<UvAnimation> lasting(float seconds) {
    auto animation = std::make_unique<UvAnimation>();
    animation->setFrames({{0, seconds, -1, -1}});
    return animation;
}

// Corners 0 and 3 are taken as opposite ends of a diagonal, so their midpoint is the centre of the
// quad however it is turned.
D3DXVECTOR3 middleOf(const BillboardVertex* q) {
    return {(q[0].x + q[3].x) / 2, (q[0].y + q[3].y) / 2, (q[0].z + q[3].z) / 2};
}

}  // namespace

TEST(SparkBillboardEffect, DefaultsAreOneScatteredAdditiveRelativeStreak) {
    SparkParam p;
    // Both values differ from the defaults, so the checks below show that sparkDefaults overwrites
    // them.
    p.sparkCount = 99;
    p.gravity = true;
    sparkDefaults(p);
    EXPECT_EQ(p.baseDirection, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(p.sparkCount, 1);
    EXPECT_EQ(p.widthMin, 1);
    EXPECT_EQ(p.widthRange, 1);
    EXPECT_EQ(p.lengthMin, -1);
    EXPECT_EQ(p.lengthRange, -1);
    EXPECT_EQ(p.speedMin + p.speedRange + p.shrinkMin + p.shrinkRange + p.shrinkStart + p.spread, 0);
    EXPECT_FALSE(p.gravity);
    EXPECT_TRUE(p.additive);
    EXPECT_EQ(p.scatter, 1);
    EXPECT_TRUE(p.streaks);
    EXPECT_TRUE(p.relative);
    EXPECT_EQ(p.gravityScale, 1);
    EXPECT_EQ(p.travelTime, 10000);
}

TEST(SparkBillboardEffect, SparksAreDrawnFromTheirRangesAndSpread) {
    seedEffectRandom(7);
    SparkParam p = burst();
    p.spread = 0.5f;
    p.scatter = 0.25f;
    p.baseDirection = {0, 0, 1};
    p.shrinkMin = -2;
    p.shrinkRange = 1;
    p.shrinkStart = 0.3f;
    const D3DXVECTOR3 origin(10, 20, 30);
    SparkBillboardEffect sparks(p, origin, nullptr);
    ASSERT_EQ(sparks.sparks().size(), 20u);
    for (const Spark& s : sparks.sparks()) {
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(s.startPosition[axis] - origin[axis]), 0.5f);
        EXPECT_EQ(s.position, s.startPosition);
        // The lower end of a range is excluded and the upper included: widthMin 2 with widthRange
        // 1 gives a width in (2, 3].
        EXPECT_GT(s.width, 2);
        EXPECT_LE(s.width, 3);
        EXPECT_GT(s.length, 3);
        EXPECT_LE(s.length, 4);
        EXPECT_GT(s.speed, 10);
        EXPECT_LE(s.speed, 15);
        EXPECT_GT(s.shrinkRate, -2);
        EXPECT_LE(s.shrinkRate, -1);
        EXPECT_EQ(s.shrinkStart, 0.3f);
        // Three quarters of the base direction plus a quarter of a random one.
        EXPECT_GE(s.direction.z, 0.75f - 0.25f);
        // The base direction has no x part, so only the random quarter contributes here.
        EXPECT_LE(std::abs(s.direction.x), 0.25f);
        EXPECT_EQ(s.initialDirection, s.direction);
        EXPECT_TRUE(s.flying);
        EXPECT_EQ(s.travel, 0);
    }
    // A negative count gives an empty burst.
    p.sparkCount = -5;
    EXPECT_TRUE(SparkBillboardEffect(p, origin, nullptr).sparks().empty());
}

TEST(SparkBillboardEffect, SparksFlyOnTheEasedClockAndShrinkFromTheirStart) {
    SparkParam p = burst();
    p.travelTime = 2;
    // Lengths now lie in (2, 3], like the widths. Travel passes 0.5 on the sixth update, which
    // leaves about 3.4 of the 4 seconds for shrinking at 1 a second, enough to bring both down to
    // 0. Lengths up to 4 would not get there.
    p.lengthMin = 2;
    p.shrinkMin = -1;
    p.shrinkRange = 0;
    p.shrinkStart = 0.5f;
    SparkBillboardEffect sparks(p, {0, 0, 0}, nullptr);
    sparks.setAnimation(lasting(100));
    QZCommonLib::AutonomousObjectList list(4);
    // A copy, because the updates below change the spark in place.
    const Spark first = sparks.sparks()[0];
    float lastTravel = 0;
    for (int i = 1; i <= 40; ++i) {
        sparks.update(list, 0.1f);
        const Spark& s = sparks.sparks()[0];
        // travel += dt (2 - travel) / 2: it eases towards 2, never past it.
        EXPECT_GT(s.travel, lastTravel);
        EXPECT_LT(s.travel, 2);
        const D3DXVECTOR3 expected = s.startPosition + s.direction * (s.speed * s.travel);
        EXPECT_NEAR(s.position.x, expected.x, 1e-4f);
        EXPECT_NEAR(s.position.z, expected.z, 1e-4f);
        // Unchanged until travel reaches 0.5, then 1 a second, down to 0.
        if (s.travel < 0.5f) {
            EXPECT_EQ(s.width, first.width);
        }
        lastTravel = s.travel;
    }
    // Each step of 0.1 leaves 0.95 of the remaining distance to 2, so after 40 steps travel is
    // about 1.74.
    EXPECT_NEAR(sparks.sparks()[0].travel, 2 * (1 - std::pow(0.95f, 40)), 1e-3f);
    EXPECT_EQ(sparks.sparks()[0].width, 0);
    EXPECT_EQ(sparks.sparks()[0].length, 0);
}

TEST(SparkBillboardEffect, FallingSparksRestAboveTheSampleFieldAndShrinkThereUntilTheEnd) {
    const std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    // The highest vertex of the field, so the ground is anything but flat 0.
    D3DXVECTOR3 peak(0, -1e9f, 0);
    for (int j = 0; j < field->verticesPerSide(); ++j)
        for (int i = 0; i < field->verticesPerSide(); ++i)
            if (field->vertex(i, j).y > peak.y) peak = field->vertex(i, j);
    // On flat ground at height 0 the landing checks could pass without the height map being read.
    ASSERT_GT(peak.y, 1);

    seedEffectRandom(3);
    SparkParam p = burst();
    p.gravity = true;
    p.speedMin = 4;
    p.speedRange = 2;
    // About 3 seconds at 0.5 a second takes some 1.5 off a width that starts above 2. Every spark
    // therefore still has width left at the end, which the strict comparisons below need.
    p.shrinkMin = -0.5f;
    p.shrinkRange = 0;
    SparkBillboardEffect sparks(p, peak + D3DXVECTOR3(0, 3, 0), nullptr);
    sparks.setAnimation(lasting(3));
    sparks.setHeightMap(field.get());
    QZCommonLib::AutonomousObjectList list(4);
    // -1 marks a spark that has not landed; afterwards the entry holds its width at the latest
    // update on the ground.
    std::vector<float> landedWidth(sparks.sparks().size(), -1);
    while (!sparks.isFinished()) {
        sparks.update(list, 0.05f);
        for (size_t i = 0; i < sparks.sparks().size(); ++i) {
            const Spark& s = sparks.sparks()[i];
            if (s.flying) {
                EXPECT_GT(s.position.y, field->getHeight(s.position) + 0.2f - 1e-4f);
                continue;
            }
            EXPECT_NEAR(s.position.y, field->getHeight(s.position) + 0.2f, 1e-4f) << i;
            if (landedWidth[i] >= 0) {
                EXPECT_LT(s.width, landedWidth[i]) << i;  // still shrinking
            }
            landedWidth[i] = s.width;
        }
    }
    // The clock moves in steps of 0.05, so it can pass 3 by up to one step.
    EXPECT_NEAR(sparks.clock(), 3, 0.06f);
    for (size_t i = 0; i < landedWidth.size(); ++i) {
        EXPECT_GE(landedWidth[i], 0) << "spark " << i << " never landed";
        EXPECT_GT(sparks.sparks()[i].width, 0) << i;
    }
}

TEST(SparkBillboardEffect, ABurstEndsWithItsAnimationOrAtOnceWithoutOne) {
    QZCommonLib::AutonomousObjectList list(4);
    SparkBillboardEffect timed(burst(), {0, 0, 0}, nullptr);
    timed.setAnimation(lasting(0.25f));
    // 0.0625 is exact in binary, so four steps add up to exactly 0.25 and the burst ends on the
    // fourth update with no rounding error.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(timed.isFinished()) << i;
        timed.update(list, 0.0625f);
    }
    EXPECT_TRUE(timed.isFinished());
    SparkBillboardEffect bare(burst(), {0, 0, 0}, nullptr);
    bare.update(list, 0.01f);
    EXPECT_TRUE(bare.isFinished());
}

TEST(SparkBillboardEffect, RelativeStreaksStandOnTheUnitsDrawnPositionNotItsLogicOne) {
    FakeCommandUnit unit;
    unit.logicPosition() = {500, 0, 0};  // where the logic thread has moved it
    unit.drawnPosition = {100, 0, 0};    // where the frame shows it
    SparkParam p = burst();
    p.relative = true;
    p.sparkCount = 3;
    SparkBillboardEffect sparks(p, {0, 0, 0}, &unit);
    sparks.setAnimation(lasting(1));
    // The snapshot fills the vertices read below. No update has run, so the sparks are still at
    // the origin and the middles belong at x 100; the logic position would put them at 500.
    sparks.onSnapshot();
    for (size_t i = 0; i < 3; ++i) {
        // Each spark owns four consecutive vertices, so spark i starts at i * 4.
        const D3DXVECTOR3 m = middleOf(&sparks.vertices()[i * 4]);
        const D3DXVECTOR3 expected = sparks.sparks()[i].position + unit.drawnPosition;
        EXPECT_NEAR(m.x, expected.x, 1e-4f) << i;
        EXPECT_NEAR(m.y, expected.y, 1e-4f) << i;
    }
    // The fixed point in place of a unit.
    SparkBillboardEffect fixed(p, {0, 0, 0}, D3DXVECTOR3(0, 40, 0));
    fixed.onSnapshot();
    EXPECT_NEAR(middleOf(&fixed.vertices()[0]).y, fixed.sparks()[0].position.y + 40, 1e-4f);
}

namespace {

class SparkDraw : public EffectScene {};

}  // namespace

TEST_F(SparkDraw, TheWholeBurstIsOneDrawCall) {
    for (bool streaks : {true, false}) {
        SCOPED_TRACE(streaks ? "streaks" : "camera-facing squares");
        SparkParam p = burst();
        p.streaks = streaks;
        p.additive = false;
        SparkBillboardEffect sparks(p, {0, 0, 0}, nullptr);
        auto animation = lasting(1);
        animation->addSheet(solidPicture(kWhite), 1, false);
        sparks.setAnimation(std::move(animation));
        // Has to come before the draw, which uses the vertices built here.
        sparks.onSnapshot();
        clear(0xFF000000);
        // The counter is read on both sides of the draw, so calls made earlier in the frame do not
        // count. All 20 sparks have to share the one call.
        const uint64_t before = platform::d3d9::currentFrameCounters(device).drawCalls;
        sparks.drawTranslucent();
        EXPECT_EQ(platform::d3d9::currentFrameCounters(device).drawCalls - before, 1u);
        // The burst shows at its origin, where every spark starts.
        EXPECT_TRUE(lit(at(pixels(), project({0, 0, 0}))));
    }
}
