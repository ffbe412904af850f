// Four permutations over a platoon's deck lines: which line's target card
// (row 0), condition card (row 1), then-action card (row 2) and else-action
// card (row 3) each line uses. Identity rows give every line its own cards;
// card effects shuffle and reset rows. Made by the game information for a
// side and a member count (IGameInformation::createCardJuggler), owned and
// deleted by the platoon.
//
// Threads: rows change and are read on the battle logic thread; the shared
// generator is seeded by the constructor at set-up and drawn from by the
// logic thread only.
#pragma once

#include "commonlib/base/Random.h"

#include <array>
#include <cstdint>
#include <vector>

class AbstractCommandCardJuggler {
public:
    static constexpr int32_t kRows = 4;
    enum Row : int32_t { kTargetRow, kConditionRow, kThenActionRow, kElseActionRow };

    // count identity rows; reseeds the shared generator with the time.
    explicit AbstractCommandCardJuggler(int32_t count);
    virtual ~AbstractCommandCardJuggler() = default;

    // row[i] = i again. A row outside 0-3 is ignored.
    virtual void resetRow(int32_t row);
    // For each position i in turn, swaps it with the position the shared
    // generator draws below the count. A row outside 0-3 is ignored.
    virtual void shuffleRow(int32_t row);
    // The line at that position of the row; a row or position outside the
    // juggler answers the position itself, as an identity row would.
    int32_t rowAt(int32_t row, int32_t position) const;
    int32_t getCount() const { return count_; }

    // The one generator all jugglers shuffle with.
    static QZCommonLib::LenearCombinationMethodRandom& random();

private:
    int32_t count_;
    std::array<std::vector<int32_t>, kRows> rows_;
};
