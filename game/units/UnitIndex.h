// From a unit's number to its place in a unit list: built by the session
// from its unit list, freed with the battle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ICommandUnit;

class UnitIndex {
public:
    // Size: the largest unit number + 1; numbers below 0 are left out.
    explicit UnitIndex(const std::vector<ICommandUnit*>& units);

    // The place of the unit of that number in the list; -1 for a number no
    // unit of the list has.
    int32_t placeOf(int32_t unitNumber) const;
    size_t size() const { return places_.size(); }

private:
    std::vector<int32_t> places_;
};
