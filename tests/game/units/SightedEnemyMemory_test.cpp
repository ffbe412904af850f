/*
 * Checks how SightedEnemyMemory takes in sightings, ages them and chooses among them. A sighting
 * of an unknown enemy waits until tick() gives it an entry, while one of a known enemy refreshes
 * that entry at once. Ticking also shifts each history by one bit per kPeriod, drops entries that
 * have run out or whose unit is inactive, and closes the gaps. The see() helper adds a sighting
 * and ticks by 0, so it applies the sighting without ageing anything.
 */
#include "game/units/SightedEnemyMemory.h"

#include "tests/support/GameDoubles.h"

#include "game/cards/IScoutScore.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>

namespace {

struct Memory : testing::Test {
    SightedEnemyMemory memory;
    // The memory keeps pointers to these units. Adding at the end of a deque leaves references to
    // its elements valid, whereas a growing vector could move them.
    std::deque<FakeCommandUnit> enemies;
    FakeCommandUnit sighter{0}, otherSighter{0};

    FakeCommandUnit& enemy(int32_t number, float z = -100) {
        enemies.emplace_back(1);
        enemies.back().setUnitNumber(number);
        enemies.back().position = {0, 0, z};
        return enemies.back();
    }
    // Sees the enemy and applies the sighting at once.
    void see(ICommandUnit& e, ICommandUnit* by = nullptr) {
        memory.addSighting(by != nullptr ? by : &sighter, &e);
        memory.tick(0);
    }
    int used() {
        int n = 0;
        for (int i = 0; i < SightedEnemyMemory::kEntries; ++i) n += memory.entry(i).unit != nullptr;
        return n;
    }
};

TEST_F(Memory, SightingsWaitForTheTickUnlessTheEnemyIsKnown) {
    FakeCommandUnit& e = enemy(4);
    memory.addSighting(&sighter, &e);
    EXPECT_FALSE(memory.contains(&e));
    EXPECT_EQ(memory.pendingCount(), 1u);
    memory.tick(0);
    EXPECT_TRUE(memory.contains(&e));
    EXPECT_EQ(memory.entry(0).history, SightedEnemyMemory::kSeenNow);
    // Known: at once, refreshing its history.
    memory.tick(SightedEnemyMemory::kPeriod * 3);
    // One tick of three periods shifts as far as three ticks of one.
    EXPECT_EQ(memory.entry(0).history, SightedEnemyMemory::kSeenNow >> 3);
    memory.addSighting(&sighter, &e);
    EXPECT_EQ(memory.entry(0).history, SightedEnemyMemory::kSeenNow);
    EXPECT_EQ(memory.pendingCount(), 0u);
}

TEST_F(Memory, AnEnemySeenOnceIsForgottenAfterFiveSecondsOrWhenDestroyed) {
    FakeCommandUnit& e = enemy(4);
    see(e);
    // After 31 shifts the top bit of kSeenNow has reached the lowest place and still counts as
    // seen; the 32nd shift pushes it out.
    for (int i = 0; i < 31; ++i) memory.tick(SightedEnemyMemory::kPeriod);
    EXPECT_TRUE(memory.contains(&e));
    memory.tick(SightedEnemyMemory::kPeriod);
    EXPECT_FALSE(memory.contains(&e));
    see(e);
    e.active = false;
    // The history is fresh here, so only the inactive unit can cause the entry to go.
    memory.tick(SightedEnemyMemory::kPeriod);
    EXPECT_FALSE(memory.contains(&e));
}

TEST_F(Memory, AStallOfSixSecondsClearsTheMemory) {
    for (int i = 0; i < 5; ++i) see(enemy(i));
    ASSERT_EQ(used(), 5);
    // Six seconds are more periods than a history can hold, so all five entries must go in this
    // one tick.
    memory.tick(6);
    EXPECT_EQ(used(), 0);
    // A step that is not a number changes nothing.
    see(enemy(9));
    memory.tick(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(used(), 1);
}

TEST_F(Memory, KeptEntriesMoveToTheFrontInOrder) {
    FakeCommandUnit &a = enemy(1), &b = enemy(2), &c = enemy(3);
    see(a);
    see(b);
    see(c);
    b.active = false;
    // Dropping b from the middle moves c up to entry 1 and leaves entry 2 empty.
    memory.tick(SightedEnemyMemory::kPeriod);
    EXPECT_EQ(memory.entry(0).unit, &a);
    EXPECT_EQ(memory.entry(1).unit, &c);
    EXPECT_EQ(memory.entry(2).unit, nullptr);
}

TEST_F(Memory, TheThirtyThirdEnemyReplacesTheOldestSighting) {
    // Enemy i last seen 31 - i periods ago.
    for (int i = 0; i < 32; ++i) {
        see(enemy(i));
        // No tick follows the last enemy, so enemy 0 has aged 31 periods and is on its last bit.
        // One more period would drop it, and the newcomer would find a free entry instead of
        // having to replace one.
        if (i < 31) memory.tick(SightedEnemyMemory::kPeriod);
    }
    ASSERT_EQ(used(), 32);
    FakeCommandUnit& newcomer = enemy(40);
    see(newcomer);
    // The newcomer takes the very entry of enemy 0; the others stay where they are.
    EXPECT_EQ(memory.entry(0).unit, &newcomer);
    EXPECT_FALSE(memory.contains(&enemies[0]));
    EXPECT_EQ(used(), 32);
    // Equal histories: the later entry gives way.
    for (int i = 0; i < SightedEnemyMemory::kEntries; ++i) memory.addSighting(&sighter, memory.entry(i).unit);
    FakeCommandUnit& next = enemy(41);
    see(next);
    EXPECT_EQ(memory.entry(31).unit, &next);
    EXPECT_TRUE(memory.contains(&newcomer));
}

TEST_F(Memory, OfTwoSightingsOfANewEnemyInOneTickTheNearerIsApplied) {
    FakeCommandUnit& e = enemy(4, -100);
    // The groups only mark whose sighting was applied. The distances to the enemy are 100 and 40,
    // so group 2 has to win in either order.
    sighter.setGroup(1);
    sighter.position = {0, 0, 0};
    otherSighter.setGroup(2);
    otherSighter.position = {0, 0, -60};
    memory.addSighting(&sighter, &e);
    memory.addSighting(&otherSighter, &e);
    // The nearer sighting takes the place of the waiting one instead of queueing beside it.
    EXPECT_EQ(memory.pendingCount(), 1u);
    memory.tick(0);
    EXPECT_EQ(memory.entry(0).group, 2);
    EXPECT_EQ(used(), 1);
    // The farther second sighting is dropped.
    FakeCommandUnit& f = enemy(5, -100);
    memory.addSighting(&otherSighter, &f);
    memory.addSighting(&sighter, &f);
    memory.tick(0);
    // Entry 0 still holds the first enemy, so this one lands in entry 1.
    EXPECT_EQ(memory.entry(1).group, 2);
}

TEST_F(Memory, EnemiesOfTwoDecksWithTheSameDeckIndexAreTwoSightings) {
    FakeCommandUnit &a = enemy(4), &b = enemy(12);
    // Both units share deck index 0 and differ in unit number, so the deck index alone must not
    // identify a sighting.
    a.setDeckIndex(0);
    b.setDeckIndex(0);
    memory.addSighting(&sighter, &a);
    memory.addSighting(&sighter, &b);
    memory.tick(0);
    EXPECT_TRUE(memory.contains(&a));
    EXPECT_TRUE(memory.contains(&b));
}

TEST_F(Memory, TheBestByCardIsTheHighestNonZeroScoreTheFirstOnTies) {
    struct ByNumber : IScoutScore {
        int32_t score(ICommandUnit*, ICommandUnit* candidate, ICommandUnit*) const override {
            const int32_t n = candidate->getUnitNumber();
            // The scores are 5 for unit 5, 5 for 15, 0 for 3 and 7 for 7, which gives a tie, a
            // zero and a clear best.
            return n == 3 ? 0 : n % 10;
        }
    } scorer;
    FakeCommandUnit &a = enemy(5), &b = enemy(15), &c = enemy(3), &d = enemy(7);
    for (FakeCommandUnit* e : {&a, &b, &c, &d}) see(*e);
    EXPECT_EQ(memory.findBestByCard(&scorer, &sighter, nullptr), &d);
    // No tick follows, so d still has its entry; the search itself has to pass over inactive
    // units.
    d.active = false;
    EXPECT_EQ(memory.findBestByCard(&scorer, &sighter, nullptr), &a);  // 5 and 5: the first
    EXPECT_EQ(memory.findBestByCard(nullptr, &sighter, nullptr), nullptr);
    a.active = b.active = false;
    EXPECT_EQ(memory.findBestByCard(&scorer, &sighter, nullptr), nullptr);  // only a zero score is left
}

}  // namespace
