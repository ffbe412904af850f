#include "game/units/WeaponState.h"

#include <gtest/gtest.h>

namespace {

WeaponState loaded(int32_t rounds, int32_t cartridges) {
    WeaponSpec spec{};
    spec.rounds = rounds;
    spec.cartridges = cartridges;
    spec.stiffTime = 0.5f;
    spec.changeTime = 2;
    WeaponState state(&spec, nullptr);
    state.reloadTimer = 0;
    return state;
}

}  // namespace

TEST(WeaponState, TheLastRoundOfAMagazineChangesToTheNextWhileSparesLast) {
    struct Case {
        int32_t rounds, cartridges, shots;
        int32_t magazine, spares;
        float reload;
    };
    const Case cases[] = {
        {3, 2, 2, 1, 1, 0},     // rounds left in the magazine: no change
        {3, 2, 3, 3, 0, 2.5f},  // the last round loads the spare and starts the reload
        {3, 2, 6, 0, 0, 2.5f},  // no spare left: the magazine stays empty
        {3, 99, 30, 3, 99, 2.5f},  // unlimited magazines are never used up
        {99, 1, 500, 99, 0, 0},    // an unlimited magazine is never emptied
    };
    for (const Case& c : cases) {
        WeaponState weapon = loaded(c.rounds, c.cartridges);
        for (int32_t i = 0; i < c.shots; ++i) weapon.spendRound();
        EXPECT_EQ(weapon.roundsInMagazine, c.magazine) << c.rounds << " " << c.cartridges << " " << c.shots;
        EXPECT_EQ(weapon.spareMagazines, c.spares) << c.rounds << " " << c.cartridges << " " << c.shots;
        EXPECT_FLOAT_EQ(weapon.reloadTimer, c.reload) << c.rounds << " " << c.cartridges << " " << c.shots;
    }
}

TEST(WeaponState, AChangeWithoutSparesLeavesTheEmptyMagazine) {
    WeaponState weapon = loaded(5, 1);
    weapon.roundsInMagazine = 0;
    weapon.changeMagazine();
    EXPECT_EQ(weapon.roundsInMagazine, 0);
    EXPECT_EQ(weapon.reloadTimer, 0);

    WeaponState spare = loaded(5, 3);
    spare.roundsInMagazine = 0;
    spare.changeMagazine();
    EXPECT_EQ(spare.roundsInMagazine, 5);
    EXPECT_EQ(spare.spareMagazines, 1);
    EXPECT_FLOAT_EQ(spare.reloadTimer, 2.5f);
}
