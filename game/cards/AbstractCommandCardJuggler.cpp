/*
 * Keeps the four rows as index vectors of equal length that are filled, shuffled and read by
 * position. All jugglers draw from one static generator, so making another juggler also reseeds
 * the draws of those already in use.
 */
#include "game/cards/AbstractCommandCardJuggler.h"

#include <windows.h>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Built with the other statics, before the entry function.
QZCommonLib::LenearCombinationMethodRandom sharedRandom;

bool isRow(int32_t row) { return row >= 0 && row < AbstractCommandCardJuggler::kRows; }

}  // namespace

QZCommonLib::LenearCombinationMethodRandom& AbstractCommandCardJuggler::random() { return sharedRandom; }

// A negative count becomes 0, which gives four empty rows, and rowAt then hands back any position
// unchanged.
AbstractCommandCardJuggler::AbstractCommandCardJuggler(int32_t count) : count_(std::max(count, 0)) {
    for (int32_t row = 0; row < kRows; ++row) {
        rows_[static_cast<size_t>(row)].resize(static_cast<size_t>(count_));
        resetRow(row);
    }
    sharedRandom.seed(timeGetTime());
}

void AbstractCommandCardJuggler::resetRow(int32_t row) {
    if (!isRow(row)) return;
    std::vector<int32_t>& lines = rows_[static_cast<size_t>(row)];
    std::iota(lines.begin(), lines.end(), 0);
}

// Starts from the row's present order, and swapping keeps it a permutation. With 0 1 2 3 and draws
// 2, 2, 0, 3 the row becomes 2 1 0 3, then 2 0 1 3, then 1 0 2 3, and the last swap changes
// nothing.
void AbstractCommandCardJuggler::shuffleRow(int32_t row) {
    if (!isRow(row)) return;
    std::vector<int32_t>& lines = rows_[static_cast<size_t>(row)];
    // The generator's real values stay below 1, so every draw is below count.
    for (int32_t i = 0; i < count_; ++i)
        std::swap(lines[static_cast<size_t>(i)], lines[static_cast<size_t>(sharedRandom.ranged(count_))]);
}

int32_t AbstractCommandCardJuggler::rowAt(int32_t row, int32_t position) const {
    if (!isRow(row) || position < 0 || position >= count_) return position;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(position)];
}
