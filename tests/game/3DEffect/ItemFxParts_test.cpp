// The item visual parts: the boost rings' sizes and ends, the repair lines'
// life, the three spawners' single particle effect, the looping flares and
// restore lights (a light never strays 2 or more past one update, the parts
// end by 10 s), and parts whose picture is missing.
#include "StatusArt.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ItemFxParts.h"
#include "game/3DEffect/LoopingBillboardFx.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/UvAnimation.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

namespace {

// Members are destroyed in reverse order, so the list goes before the unit and the picture store
// that the parts were built with.
class ItemParts : public testing::Test {
protected:
    ItemParts() {
        unit.radius = 12;
        // The fixture is built anew for each test, so each one starts from seed 11 whichever tests
        // ran before it.
        seedEffectRandom(11);
    }
    // A flip-book of item kind 10's two grid sheets, as the repair effects make it.
    UvAnimation* repairAnimation() {
        auto* animation = new UvAnimation;
        animation->addGridSheet(art.store().itemSet(10).texture(0), 16, 8, 2, true);
        animation->addGridSheet(art.store().itemSet(10).texture(1), 16, 8, 2, true);
        animation->setFrames(art.store().getItemAnimation(0, 0));
        return animation;
    }

    StatusArt art{nullptr, 1.0f};
    FakeCommandUnit unit;
    RecordingList list;
};

}  // namespace

TEST_F(ItemParts, AClosingBoostRingHidesAfterHalfASecondAndEndsAfterOne) {
    BoostRingFx closing({false, 1, 10, 20}, &unit);
    // An eighth of a second is exact in binary, so eight steps add up to exactly 1 and the end
    // falls on step 8 without rounding slack.
    for (int step = 1; step <= 8; ++step) {
        closing.update(list, 0.125f);
        if (step <= 4) {
            // Step 4 lands exactly on 0.5 s, where either answer is accepted; from step 5, at
            // 0.625 s, the ring must be hidden.
            EXPECT_TRUE(closing.shown() || step == 4) << step;
        } else {
            EXPECT_FALSE(closing.shown()) << step;
        }
        EXPECT_EQ(closing.isFinished(), step == 8) << step;
    }
    EXPECT_FLOAT_EQ(closing.alpha(), 1);

    BoostRingFx bursting({true, 0.5f, 0.1f, 200}, &unit);
    for (int step = 1; step <= 4; ++step) {
        bursting.update(list, 0.125f);
        EXPECT_EQ(bursting.isFinished(), step == 4) << step;
    }
    // 0.1 to start with plus 200 a second for 0.5 s gives 100.1.
    EXPECT_NEAR(bursting.size(), 100.1f, 1e-3f);
}

TEST_F(ItemParts, RepairLinesStandRoundTheUnitAndEndWithTheirFlipBook) {
    GrowingLinesParam p;
    p.count = 30;
    p.halfLengthMin = 15;
    p.halfLengthRange = 4;
    p.widthMin = 3;
    p.widthRange = 2;
    p.pull = 2;
    p.scatter = 5;
    p.colour = D3DCOLOR_ARGB(255, 113, 205, 255);
    GrowingLines lines(&unit, repairAnimation(), p);
    // Without lines the loop below would check nothing, so the count is settled first.
    ASSERT_EQ(lines.lines().size(), 30u);
    for (const GrowingLines::Line& line : lines.lines()) {
        EXPECT_GE(line.halfLength, 15);
        EXPECT_LE(line.halfLength, 19);
        EXPECT_FLOAT_EQ(line.centre.y, line.halfLength / 2);
        EXPECT_LE(std::abs(line.centre.x), 5 + 2);
    }
    // The flip-book must last more than 0.5 s and no more than 1 s for both checks to hold.
    lines.update(list, 0.5f);
    EXPECT_FALSE(lines.isFinished());
    lines.update(list, 0.5f);
    EXPECT_TRUE(lines.isFinished());
}

TEST_F(ItemParts, TheSpawnersAddOneParticleEffectEachAndFinishAfterTheirFirstUpdate) {
    const std::vector<D3DXVECTOR3> points = {{0, 0, 0}, {5, 0, 0}, {0, 0, 5}};
    GatheringParam gathering;
    gathering.count = 140;
    gathering.pull = 4;
    gathering.scatter = 5;
    gathering.sizeMax = 2;
    gathering.sizeMin = 0.5f;
    gathering.height = 12;
    gathering.speedMax = 15;
    gathering.speedMin = 10;
    gathering.randomShare = 60;
    gathering.lifeMax = 1;
    gathering.lifeMin = 0.8f;
    gathering.fadeTime = 2;
    EffectVisualParam boost;
    boost.set(3.5f, 1.5f, 1, 2, 0.6f, 0xFFFFFFFF);
    struct Case {
        const char* name;
        AbstractItemFx* part;
        size_t particles;
    };
    // The particle count has a different source in each row: the gathering takes its 140 from the
    // parameter, the flame sparks make 6 from three points, and the boost sparks make 100 from a
    // single point.
    const Case cases[] = {
        {"gathering", new GatheringParticle(&unit, gathering), 140},
        {"flame sparks", new FlameSparkFx({0, 4, 1, 7, 1}, points), 6},
        {"boost sparks", new BoostParticleFx(boost, {{0, 0, 0}}, &unit), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.add(c.part);
        // Empties the record of the added part itself, so the second takeAdded() returns only what
        // the update spawned.
        list.takeAdded();
        list.update(0.1f);
        EXPECT_TRUE(c.part->isFinished());
        std::vector<QZCommonLib::AutonomousObject*> added = list.takeAdded();
        ASSERT_EQ(added.size(), 1u);
        auto* effect = as<ParticleEffect>(added[0]);
        // A spawned object of another type gives null here, and the test must stop before reading
        // its parameters.
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->param().particles.size(), c.particles);
        list.flush();
    }
}

TEST_F(ItemParts, ARestoreLightNeverStraysTwoOrMoreFromItsStartPastOneUpdate) {
    LoopRestoreParam p{1, 5, 5, 120, 3, 3.5f, 7, 0.3f, 0.5f, 1};
    LoopRestoreFx lights(p, &unit);
    ASSERT_EQ(lights.billboards().size(), 120u);
    float t = 0;
    while (!lights.isFinished()) {
        lights.update(list, 0.05f);
        t += 0.05f;
        for (const BillboardParticle& light : lights.billboards()) {
            const D3DXVECTOR3 strayed = light.position - light.start;
            ASSERT_LT(D3DXVec3Length(&strayed), 2) << t;
        }
    }
    // Stopping at 3 s hides every light whose play ends; the part ends by 10 s.
    EXPECT_TRUE(lights.stopping());
    // The part can only be seen to end on an update, so one step of 0.05 s is allowed past 10 s,
    // plus 0.001 for the rounding of the summed t.
    EXPECT_LE(t, 10.f + 0.051f);
}

TEST_F(ItemParts, FlaresRiseLoopUntilTheirStopTimeAndAreHiddenAfter) {
    LoopExplosionFx flares({{0, 0, 0}, 0.5f, 25, 3, 3, 30, 20});
    ASSERT_EQ(flares.billboards().size(), 3u);
    std::vector<D3DXVECTOR3> before;
    for (const BillboardParticle& flare : flares.billboards()) before.push_back(flare.position);
    for (int i = 0; i < 40; ++i) flares.update(list, 0.1f);  // 4 s
    EXPECT_TRUE(flares.stopping());
    for (size_t i = 0; i < 3; ++i) EXPECT_GT(flares.billboards()[i].position.y, before[i].y);
    // Past the stop every flare ends its play within one flip-book and is hidden.
    for (int i = 0; i < 11; ++i) flares.update(list, 0.1f);
    for (const BillboardParticle& flare : flares.billboards()) EXPECT_FALSE(flare.visible);
    // A flame ring ends at its duration; no points end it at its first update.
    FlameFx flames({1.5f, 3.5f, 6, 7}, std::vector<D3DXVECTOR3>(240, D3DXVECTOR3(0, 0, 0)));
    // 69 steps reach about 6.9 s, short of the 7 s duration; the last step of 0.11 goes to about
    // 7.01, so rounding in the sum cannot leave it just under 7.
    for (int i = 0; i < 69; ++i) flames.update(list, 0.1f);
    EXPECT_FALSE(flames.isFinished());
    flames.update(list, 0.11f);
    EXPECT_TRUE(flames.isFinished());
    FlameFx none({1.5f, 3.5f, 6, 7}, {});
    none.update(list, 0.1f);
    EXPECT_TRUE(none.isFinished());
}

TEST_F(ItemParts, APartWithoutItsPictureStillEndsOnItsClock) {
    // Cleared before either part is built, so neither can find a picture at construction or later.
    art.store().itemTextures.clear();
    BoostRingFx ring({true, 0.5f, 0.1f, 200}, &unit);
    ring.onSnapshot();
    ring.drawTranslucent();  // no device and no picture: nothing is drawn
    ring.update(list, 0.5f);
    EXPECT_TRUE(ring.isFinished());
    LoopExplosionFx flares({{0, 0, 0}, 0.5f, 25, 3, 3, 30, 20});
    // The cap of 101 steps, about 10.1 s, keeps the loop from running forever if the flares never
    // end.
    for (int i = 0; i < 101 && !flares.isFinished(); ++i) flares.update(list, 0.1f);
    EXPECT_TRUE(flares.isFinished());
}
