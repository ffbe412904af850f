/*
 * Checks that an index built from a list of unit pointers turns a unit number into its list
 * position, and that its size is the highest number plus one.
 */
#include "game/units/UnitIndex.h"

#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

TEST(UnitIndex, MapsEachNumberToItsPlaceInTheList) {
    FakeCommandUnit a, b, c, unnumbered;
    a.setUnitNumber(5);
    b.setUnitNumber(0);
    c.setUnitNumber(2);
    const UnitIndex index({&a, &unnumbered, &b, &c});
    EXPECT_EQ(index.size(), 6u);
    EXPECT_EQ(index.placeOf(5), 0);
    EXPECT_EQ(index.placeOf(0), 2);
    EXPECT_EQ(index.placeOf(2), 3);
    for (int number : {1, 3, 4, 6, -1}) EXPECT_EQ(index.placeOf(number), -1) << number;
    EXPECT_EQ(UnitIndex({}).size(), 0u);
}
