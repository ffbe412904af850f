/*
 * Checks how PlatoonInfo keeps its points, counts its living members, finds their centroid, rates
 * the links between them and passes on the enemies they see. The fixture owns the game double and
 * four member doubles, and make() hands those same members to each platoon it builds. Live count,
 * centroid and links are results of the last updateCentroid(), so a test that moves or disables a
 * member calls it again before reading them. Points move through setPoints, addPoints and tick.
 */
#include "game/units/PlatoonInfo.h"

#include "tests/support/CardDoubles.h"
#include "tests/support/GameDoubles.h"

#include "game/units/SightedEnemyMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

struct Platoon : testing::Test {
    FakeGameInformation game;
    // The members hold the address of game, which is declared first so that it is built before
    // them and destroyed after them.
    FakeCommandUnit members[4] = {FakeCommandUnit{0, &game}, FakeCommandUnit{0, &game}, FakeCommandUnit{0, &game},
                                  FakeCommandUnit{0, &game}};

    Platoon() {
        for (int i = 0; i < 4; ++i) {
            // The deck index picks the platoon slot: setMember returns it, as make() expects.
            members[i].setDeckIndex(i);
            members[i].setUnitNumber(i);
            members[i].spec.commRange = 200;
        }
    }
    // A platoon of four members, alive as given.
    std::unique_ptr<PlatoonInfo> make(int alive) {
        auto platoon = std::make_unique<PlatoonInfo>(&game, 0, 0, 4);
        for (int i = 0; i < 4; ++i) {
            members[i].active = i < alive;
            EXPECT_EQ(platoon->setMember(&members[i]), i);
        }
        // Must follow the loop, since it counts the members that are active at this moment.
        platoon->updateCentroid();
        return platoon;
    }
};

TEST_F(Platoon, SetPointsClampsAndRejectsWhatIsNotANumber) {
    PlatoonInfo platoon(&game, 0, 0, 4);
    platoon.setPoints(12);
    EXPECT_EQ(platoon.getPoints(), 10);
    platoon.setPoints(-1);
    EXPECT_EQ(platoon.getPoints(), 0);
    // Starts from 4, away from both limits, so that a kept value differs from a clamped one. NaN
    // fails every ordered comparison, whereas infinity clamps to 10 like a large number.
    platoon.setPoints(4);
    platoon.setPoints(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(platoon.getPoints(), 4);
    platoon.setPoints(std::numeric_limits<float>::infinity());
    EXPECT_EQ(platoon.getPoints(), 10);
}

TEST_F(Platoon, IncomeRunsFromZeroAndOneLiveMemberEarnsTwiceAsFastAsFour) {
    EXPECT_FLOAT_EQ(PlatoonInfo::pointIncome(0), 0);
    EXPECT_NEAR(PlatoonInfo::pointIncome(500), 35, 1e-3);
    const auto one = make(1);
    EXPECT_EQ(one->getLiveCount(), 1);
    // This also switches on all four shared members, yet the first platoon goes on earning at the
    // rate for one: tick uses the count stored by updateCentroid().
    const auto four = make(4);
    EXPECT_EQ(four->getLiveCount(), 4);
    // Ten steps of 0.1 s must add up to pointIncome(1), so the income may not depend on the step
    // length. Four members reach 0.05002 x 1.8 = 0.09, one member 0.18.
    for (int i = 0; i < 10; ++i) {
        one->tick(0.1f);
        four->tick(0.1f);
    }
    // One second: P(1) = 0.05002 before the factor and addPoints' 1.8.
    EXPECT_NEAR(four->getPoints(), PlatoonInfo::pointIncome(1) * 1.8f, 1e-5);
    EXPECT_NEAR(one->getPoints(), 2 * four->getPoints(), 1e-5);
    const auto none = make(0);
    none->tick(1);
    EXPECT_EQ(none->getPoints(), 0);
    EXPECT_EQ(PlatoonInfo::liveCountFactor(3), 1.2f);
    // A count beyond the four slots gets 1.0, the factor that four living members have.
    EXPECT_EQ(PlatoonInfo::liveCountFactor(9), 1.0f);
}

TEST_F(Platoon, TheBanBlocksOnlyGainsAndTheRateScalesChanges) {
    const auto platoon = make(4);
    auto list = std::make_unique<FakeCardEffects>();
    // The platoon takes over the effects below, so this plain pointer is kept to steer them
    // afterwards.
    FakeCardEffects* effects = list.get();
    platoon->setCardEffects(std::move(list));
    platoon->setPoints(5);
    effects->mpGainBanned = true;
    // A banned gain still returns true although nothing is added; a frozen game returns false
    // instead.
    EXPECT_TRUE(platoon->addPoints(2));
    EXPECT_EQ(platoon->getPoints(), 5);
    EXPECT_TRUE(platoon->addPoints(-1));
    EXPECT_NEAR(platoon->getPoints(), 5 - 1.8f, 1e-5);
    // The tick earns nothing under the ban but still ticks the effects.
    platoon->tick(10);
    EXPECT_NEAR(platoon->getPoints(), 5 - 1.8f, 1e-5);
    EXPECT_EQ(effects->ticked, 10);
    effects->mpGainBanned = false;
    effects->sums[kMpRatio] = -80;  // (180 - 80) per cent
    // setPoints stores its value unscaled, so the result shows the rate alone: 2 x 1.00 = 2, where
    // the plain 1.8 would give 3.6.
    platoon->setPoints(0);
    platoon->addPoints(2);
    EXPECT_NEAR(platoon->getPoints(), 2, 1e-5);
}

TEST_F(Platoon, AFrozenPlatoonGainsNothing) {
    struct Frozen : FakeGameInformation {
        bool isPointGainFrozen() override { return true; }
    } frozen;
    PlatoonInfo platoon(&frozen, 0, 0, 4);
    EXPECT_FALSE(platoon.addPoints(3));
    platoon.tick(10);
    EXPECT_EQ(platoon.getPoints(), 0);
}

TEST_F(Platoon, CentroidAndLinkLevels) {
    members[0].position = {0, 0, 0};
    members[1].position = {30, 0, 0};
    members[2].position = {0, 0, 500};
    members[3].position = {60, 0, 0};
    members[3].active = false;
    auto platoon = std::make_unique<PlatoonInfo>(&game, 0, 0, 4);
    for (FakeCommandUnit& m : members) platoon->setMember(&m);
    members[3].active = false;
    platoon->updateCentroid();
    EXPECT_EQ(platoon->getLiveCount(), 3);
    // Only the living count: (0 + 30 + 0) / 3 = 10. With the inactive member at 60 it would be 90
    // / 4 = 22.5.
    EXPECT_NEAR(platoon->getCentroid().x, 10, 1e-4);
    EXPECT_NEAR(platoon->getCentroid().z, 500.0f / 3, 1e-3);
    // Reach s = (100 - 25) x 200 x 0.01 = 150; at 30: floor(10 - 30 x 0.5 /
    // 150 x 10) = 9, capped at 5; at 500 far below 0.
    EXPECT_EQ(platoon->getLink(0, 1), 5);
    // floor(10 - 500 x 0.5 / 150 x 10) = -7: a pair's link has an upper cap but keeps its negative
    // value, while a member's own level is its best pair, held at 0 or more.
    EXPECT_LT(platoon->getLink(0, 2), 0);
    EXPECT_EQ(members[0].getLinkLevel(), 5);
    EXPECT_EQ(members[2].getLinkLevel(), 0);  // its best pair is below 0
    // 270 apart: floor(10 - 270 x 0.5 / 150 x 10) = 1.
    members[1].position = {270, 0, 0};
    platoon->updateCentroid();
    EXPECT_EQ(platoon->getLink(0, 1), 1);
    // A member without reach links with no one.
    members[1].spec.commRange = 0;
    members[1].position = {1, 0, 0};
    platoon->updateCentroid();
    EXPECT_EQ(platoon->getLink(0, 1), 0);
    EXPECT_EQ(members[1].getLinkLevel(), 0);
}

TEST_F(Platoon, WithoutMemberZeroNothingChanges) {
    PlatoonInfo platoon(&game, 0, 0, 4);
    // Slot 0 stays empty. Member 1 is alive at x = 50, yet updateCentroid() leaves both count and
    // centroid at 0.
    platoon.setMember(&members[1]);
    members[1].position = {50, 0, 0};
    platoon.updateCentroid();
    EXPECT_EQ(platoon.getLiveCount(), 0);
    EXPECT_EQ(platoon.getCentroid().x, 0);
    FakeCommandUnit stray(0, &game);
    // Index 7 lies outside the four slots, so the unit is refused with -1.
    stray.setDeckIndex(7);
    EXPECT_EQ(platoon.setMember(&stray), -1);
}

TEST_F(Platoon, MembersReportTheEnemiesInRadarOrSightRange) {
    SightedEnemyMemory memory;
    game.sightMemory[0] = &memory;
    FakeCommandUnit nearEnemy(1, &game), farEnemy(1, &game), wreck(1, &game);
    nearEnemy.setUnitNumber(10);
    farEnemy.setUnitNumber(11);
    wreck.setUnitNumber(12);
    wreck.active = false;
    nearEnemy.position = {0, 0, -300};
    farEnemy.position = {0, 0, -500};
    // At 100 the wreck is well within range, so only its being inactive can keep it out.
    wreck.position = {0, 0, -100};
    for (FakeCommandUnit* e : {&nearEnemy, &farEnemy, &wreck}) game.addUnit(e);
    // Radar 1300 at penalty 50: r = 650; an enemy at d counts when
    // (50 + 50) x 0.02 x d < 650, that is d < 325.
    members[0].spec.radarRange = 1300;
    // The sightings are made inside make(), so the radar range and the enemies have to be set
    // before it. They then wait in the memory until its tick. Near: 100 x 0.02 x 300 = 600 < 650;
    // far: 1000.
    const auto platoon = make(1);
    memory.tick(0.01f);
    EXPECT_TRUE(memory.contains(&nearEnemy));
    EXPECT_FALSE(memory.contains(&farEnemy));
    EXPECT_FALSE(memory.contains(&wreck));
}

}  // namespace
