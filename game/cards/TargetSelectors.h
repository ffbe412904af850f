// The scoring rules by which cards choose units from a sighted-enemy memory:
// the score of a candidate for a deciding unit (self) and an optional argument
// unit. 0 is not eligible; the highest score wins, the earlier entry on ties.
// Distances are between the units' logic positions and HP is the unit's, both
// truncated to whole numbers. The selectors are static objects that live for
// the whole run and hold no state but FriendOf's platoon position.
#pragma once

#include "game/cards/IScoutScore.h"
#include "game/cards/TargetSelectorIndex.h"

#include <array>
#include <cstdint>

// The closest to self: minus the distance, so a candidate at distance 0 is
// never chosen.
class Nearest : public IScoutScore {
public:
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;
};

// The weakest: minus the HP (below 1 HP not eligible).
class LowestHP : public IScoutScore {
public:
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;
};

// The strongest: the HP.
class HighestHP : public IScoutScore {
public:
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;
};

// The unit whose unit card costs most, the nearest among equals: 10000 x the
// formation cost less the distance. 0 for a unit without a deck line to fight
// by (the scripted actors).
class StrongerMech : public IScoutScore {
public:
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;
};

// A unit with an artillery weapon in one of its first three slots, else the
// nearest: the largest score less the distance for the first, minus the
// distance for the others.
class SupporterMech : public IScoutScore {
public:
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;
};

// The nearest to the platoon member at one deck index while that member is
// active (the largest score less the distance to it), else the nearest to
// self.
class FriendOf : public IScoutScore {
public:
    explicit FriendOf(int32_t member) : member_(member) {}
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;

private:
    int32_t member_;
};

// Only the argument itself: 1 for it, 0 for the others.
class SelectMe : public IScoutScore {
public:
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;
};

// The nearest to the argument; nothing without one.
class HelpMe : public IScoutScore {
public:
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;
};

// Only the argument's best target: 1000 for it, 0 for the others and without
// an argument.
class SameTarget : public IScoutScore {
public:
    int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const override;
};

// The selectors of the target-type column (目標タイプ) by target type 0-12.
extern const std::array<const IScoutScore*, kTargetSelectorCount> targetSelectorTable;
// The selector of a target type: its entry for 0-12, entry 0 for any other.
const IScoutScore* targetSelectorFor(int targetType);

// The card effects' own selectors: of their table only entries 1 (the nearest)
// and 2 (the weakest) are ever chosen, so only those stand here, beside the
// nearest of entry 0.
extern const std::array<const IScoutScore*, 3> effectSelectorTable;
