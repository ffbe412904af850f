/*
 * Builds an array indexed by unit number, so a lookup costs one bounds check and one read.
 */
#include "game/units/UnitIndex.h"

#include "game/units/ICommandUnit.h"

#include <algorithm>

UnitIndex::UnitIndex(const std::vector<ICommandUnit*>& units) {
    int32_t largest = -1;
    for (ICommandUnit* unit : units) largest = std::max(largest, unit->getUnitNumber());
    places_.assign(static_cast<size_t>(largest + 1), -1);
    for (size_t i = 0; i < units.size(); ++i) {
        const int32_t number = units[i]->getUnitNumber();
        // Unit numbers 4 and 0 give five entries, {1, -1, -1, -1, 0}; for a duplicate number the
        // later unit wins.
        if (number >= 0) places_[static_cast<size_t>(number)] = static_cast<int32_t>(i);
    }
}

int32_t UnitIndex::placeOf(int32_t unitNumber) const {
    if (unitNumber < 0 || static_cast<size_t>(unitNumber) >= places_.size()) return -1;
    return places_[static_cast<size_t>(unitNumber)];
}
