/*
 * Exercises a unit's memory of its targets in a small battle: five entries, each a unit with
 * priority bits, filled by add, ranked by getBestTarget, worn down by decay and emptied by reset.
 * The fixture builds battle, units and memory anew for each test. Entries are read by index, so
 * the tests also pin which slot a unit keeps.
 */
#include "tests/support/ActionBattle.h"

#include "game/units/TargetMemory.h"

#include <gtest/gtest.h>

namespace {

struct Targets : testing::Test {
    ActionBattle battle;
    CommandUnit& owner = battle.addUnit(0, 0, 0);
    std::vector<CommandUnit*> enemies;
    TargetMemory memory;

    Targets() {
        // Six enemies, one more than the memory holds, so that the last has to compete for a slot.
        for (int i = 0; i < 6; ++i) enemies.push_back(&battle.addUnit(1, 100.0f * i, -200));
        memory.clear(&owner);
    }
};

}  // namespace

TEST_F(Targets, AddingTheSameUnitOrsItsBitsIntoOneEntry) {
    memory.add(enemies[0], TargetMemory::kKeptInMind);
    memory.add(enemies[0], TargetMemory::kChosen);
    EXPECT_EQ(memory.entry(0).unit, enemies[0]);
    EXPECT_EQ(memory.entry(0).priority, TargetMemory::kKeptInMind | TargetMemory::kChosen);
    EXPECT_EQ(memory.entry(1).unit, nullptr);
}

TEST_F(Targets, ASixthUnitReplacesOnlyTheWeakestAndOnlyWithLargerBits) {
    const int32_t bits[5] = {8, 4, 2, 4, 2};  // the first 2 is the weakest
    for (int i = 0; i < 5; ++i) memory.add(enemies[i], bits[i]);
    memory.add(enemies[5], 2);  // not larger: kept out
    for (int i = 0; i < 5; ++i) EXPECT_EQ(memory.entry(i).unit, enemies[i]);
    // 3 beats the weakest 2; of the two entries with 2 the earlier, at index 2, gives way.
    memory.add(enemies[5], 3);
    EXPECT_EQ(memory.entry(2).unit, enemies[5]);
    EXPECT_EQ(memory.entry(2).priority, 3);
    EXPECT_EQ(memory.entry(4).unit, enemies[4]);
}

TEST_F(Targets, TheBestIsTheHighestPriorityAndTheFirstOnTies) {
    EXPECT_EQ(memory.getBestTarget(), nullptr);
    for (int i = 0; i < 3; ++i) memory.add(enemies[i], 5);
    EXPECT_EQ(memory.getBestTarget(), enemies[0]);
    // The bits are merged, so 5 | 8 = 13 now outranks the two entries left at 5.
    memory.add(enemies[2], 8);
    EXPECT_EQ(memory.getBestTarget(), enemies[2]);
    memory.reset();
    EXPECT_EQ(memory.getBestTarget(), nullptr);
}

TEST_F(Targets, ACardPickDecaysToOneIn29TicksWhileSeenAndIsForgottenUnseenOrInactive) {
    battle.see(owner, *enemies[0]);
    battle.see(owner, *enemies[1]);
    memory.add(enemies[0], TargetMemory::kChosen);
    memory.add(enemies[1], TargetMemory::kChosen);
    memory.add(enemies[2], TargetMemory::kChosen);  // never seen
    // One tick is enough to drop the unseen unit, while the seen ones lose priority step by step.
    memory.decay();
    EXPECT_EQ(memory.entry(2).unit, nullptr);
    for (int tick = 2; tick <= 28; ++tick) memory.decay();
    EXPECT_EQ(memory.entry(0).priority, 2);
    memory.decay();
    EXPECT_EQ(memory.entry(0).priority, 1);
    memory.decay();
    EXPECT_EQ(memory.entry(0).priority, 1);  // never below 1 while seen
    // Still seen but no longer active: the entry goes on the next tick, and the other unit keeps
    // its slot.
    enemies[1]->setLifeState(3);
    memory.decay();
    EXPECT_EQ(memory.entry(1).unit, nullptr);
    EXPECT_EQ(memory.getBestTarget(), enemies[0]);
}
