// The juggler's rows: identity at the start and after a reset, shuffled by the
// shared generator's draws.
#include "game/cards/AbstractCommandCardJuggler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> rowOf(const AbstractCommandCardJuggler& juggler, int32_t row) {
    std::vector<int32_t> lines;
    for (int32_t i = 0; i < juggler.getCount(); ++i) lines.push_back(juggler.rowAt(row, i));
    return lines;
}

}  // namespace

TEST(CardJuggler, RowsStartAsIdentityAndOutsideTheRowsAnswerThePosition) {
    const AbstractCommandCardJuggler juggler(4);
    for (int32_t row = 0; row < AbstractCommandCardJuggler::kRows; ++row)
        EXPECT_EQ(rowOf(juggler, row), (std::vector<int32_t>{0, 1, 2, 3})) << row;
    EXPECT_EQ(juggler.rowAt(4, 2), 2);
    EXPECT_EQ(juggler.rowAt(0, 7), 7);
    EXPECT_EQ(juggler.rowAt(-1, -1), -1);
}

TEST(CardJuggler, AShuffleSwapsEachPositionWithTheDrawnOneAndAResetUndoesIt) {
    AbstractCommandCardJuggler juggler(4);
    // Seed 1: the generator's draws after the seed's own are 18467, 6334,
    // 26500, 19169, 15724, 11478, 29358, 26962. Each real value is
    // ((d1 << 8) ^ d2) x 2^-23 (nearly): 0.564, 0.811, 0.479, 0.897, so the
    // positions 0 to 3 swap with 2, 3, 1 and 3:
    // [0 1 2 3] -> [2 1 0 3] -> [2 3 0 1] -> [2 0 3 1] -> [2 0 3 1].
    AbstractCommandCardJuggler::random().seed(1);
    juggler.shuffleRow(AbstractCommandCardJuggler::kConditionRow);
    EXPECT_EQ(rowOf(juggler, AbstractCommandCardJuggler::kConditionRow), (std::vector<int32_t>{2, 0, 3, 1}));
    // The other rows stay.
    EXPECT_EQ(rowOf(juggler, AbstractCommandCardJuggler::kTargetRow), (std::vector<int32_t>{0, 1, 2, 3}));
    juggler.resetRow(AbstractCommandCardJuggler::kConditionRow);
    EXPECT_EQ(rowOf(juggler, AbstractCommandCardJuggler::kConditionRow), (std::vector<int32_t>{0, 1, 2, 3}));
    // Rows outside the four are ignored.
    juggler.shuffleRow(4);
    juggler.resetRow(-1);
}

TEST(CardJuggler, ARowOfOneStaysAndTwoEntriesSwapOnlyWithinThemselves) {
    AbstractCommandCardJuggler one(1);
    for (uint32_t seed = 0; seed < 50; ++seed) {
        AbstractCommandCardJuggler::random().seed(seed);
        one.shuffleRow(0);
        ASSERT_EQ(one.rowAt(0, 0), 0) << seed;
    }
    AbstractCommandCardJuggler two(2);
    bool swapped = false;
    for (uint32_t seed = 0; seed < 50; ++seed) {
        AbstractCommandCardJuggler::random().seed(seed);
        two.shuffleRow(0);
        const std::vector<int32_t> row = rowOf(two, 0);
        ASSERT_TRUE(row == (std::vector<int32_t>{0, 1}) || row == (std::vector<int32_t>{1, 0})) << seed;
        swapped = swapped || row[0] == 1;
    }
    EXPECT_TRUE(swapped);
}
