/*
 * Builds motion sets from a hand-made weapon record and reads back their slots: key range,
 * looping, speed and the times of the weapon phases. The first test covers the body slots and a
 * gun's phases, the second what card group 1 changes. Both take their weapon from one helper, so
 * the weapon figures expected here follow from its frames.
 */
#include "game/units/UnitMotionSet.h"

#include <gtest/gtest.h>

namespace {

// The phases split these frames without overlap: raise runs 10 to 39, fire 40 to 54, lower 55 to
// 70.
WeaponSpec weaponOf(int cardGroup) {
    WeaponSpec weapon;
    weapon.cardGroup = cardGroup;
    weapon.attackMotion = {false, 10, 70, 40, 55};  // first, last, fire, return
    return weapon;
}

constexpr int kKeys = UnitMotionSet::kKeysPerFrame;

}  // namespace

TEST(UnitMotionSet, TheBodySlotsAndEachWeaponsRaiseFireAndLower) {
    const WeaponSpec gun = weaponOf(0);
    const WeaponSpec* weapons[3] = {&gun, nullptr, &gun};
    const UnitMotionSet set(weapons);
    const struct {
        int slot, first, last;
        bool looping;
    } fixed[] = {{2, 2, 19, false},     {3, 20, 53, true},     {4, 54, 79, false},   {15, 901, 939, false},
                 {16, 940, 950, true},  {17, 951, 990, false}, {19, 820, 853, true}, {20, 802, 819, false},
                 {21, 854, 879, false}, {28, 241, 270, false}, {38, 130, 140, false}, {39, 150, 160, false},
                 {5, 10, 39, false},    {8, 40, 54, false},    {11, 55, 70, false},  {7, 10, 39, false}};
    for (const auto& f : fixed) {
        QZCommonLib::Motion* motion = set.at(f.slot);
        ASSERT_NE(motion, nullptr) << f.slot;
        EXPECT_EQ(motion->firstFrame(), f.first * kKeys) << f.slot;
        EXPECT_EQ(motion->lastFrame(), f.last * kKeys) << f.slot;
        EXPECT_EQ(motion->isLooping(), f.looping) << f.slot;
        EXPECT_FLOAT_EQ(motion->speed(), f.slot >= 38 ? 1.5f : 1.0f) << f.slot;
    }
    EXPECT_EQ(set.at(1)->firstFrame(), 1 * kKeys);
    EXPECT_EQ(set.at(14)->firstFrame(), 0);
    EXPECT_EQ(set.at(18)->firstFrame(), 990 * kKeys);
    // The empty slot 1 has no weapon motions and no times; no melee slots
    // for a gun.
    for (int slot : {6, 9, 12, 22, 25, 29, 32, 35, 24, 37, 0, 40}) EXPECT_EQ(set.at(slot), nullptr) << slot;
    // Times run from boundary to boundary: 40 - 10 = 30, then 55 - 40 = 15 and 70 - 55 = 15
    // frames, at 0.032 a frame. A weapon has three entries in a row, so 3 and 5 belong to the
    // empty second one.
    EXPECT_NEAR(set.weaponTime(0), 30 * 0.032f, 1e-5);
    EXPECT_NEAR(set.weaponTime(1), 15 * 0.032f, 1e-5);
    EXPECT_NEAR(set.weaponTime(2), 15 * 0.032f, 1e-5);
    EXPECT_EQ(set.weaponTime(3), 0);
    EXPECT_EQ(set.weaponTime(5), 0);
}

TEST(UnitMotionSet, OnlyCardGroupOneGetsTheMeleeSlotsAtSpeedOneAndAHalf) {
    for (int group : {0, 1, 2, 3}) {
        const WeaponSpec weapon = weaponOf(group);
        const WeaponSpec* weapons[3] = {nullptr, &weapon, nullptr};
        const UnitMotionSet set(weapons);
        const bool melee = group == 1;
        for (int slot : {23, 26, 30, 33, 36}) EXPECT_EQ(set.at(slot) != nullptr, melee) << group << " " << slot;
        EXPECT_FLOAT_EQ(set.at(6)->speed(), melee ? 1.5f : 1.0f);
        EXPECT_FLOAT_EQ(set.at(9)->speed(), melee ? 1.5f : 1.0f);
        EXPECT_FLOAT_EQ(set.at(12)->speed(), melee ? 1.5f : 1.0f);
        // Playing at 1.5 cuts the raise to two thirds: 0.96 becomes 0.64.
        EXPECT_NEAR(set.weaponTime(3), 30 * 0.032f * (melee ? 2.0f / 3 : 1), 1e-5) << group;
        if (!melee) continue;
        // Slot 23 runs the raise backwards, 39 down to 10; 30 and 36 go the same way in two parts,
        // split at 25. The holds, 26 and 33, stay on one frame at speed 1.
        const struct {
            int slot, first, last;
            float speed;
        } slots[] = {{23, 39, 10, 1.5f}, {26, 39, 39, 1}, {30, 39, 25, 1.5f}, {33, 25, 25, 1}, {36, 25, 10, 1.5f}};
        for (const auto& s : slots) {
            EXPECT_EQ(set.at(s.slot)->firstFrame(), s.first * kKeys) << s.slot;
            EXPECT_EQ(set.at(s.slot)->lastFrame(), s.last * kKeys) << s.slot;
            EXPECT_FLOAT_EQ(set.at(s.slot)->speed(), s.speed) << s.slot;
        }
        EXPECT_TRUE(set.at(23)->isReverse());
    }
}
