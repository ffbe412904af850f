/*
 * Scores candidate units for the cards' choice of a target and holds the tables that map a target
 * type to its scoring object. Each score turns a wish into one 32-bit number: a small distance or
 * HP is negated so that less ranks higher, and a preferred group is lifted to near INT_MAX so that
 * it outranks the negative scores of the rest. The helpers keep every distance and HP within
 * ±INT_MAX, on which the negations and subtractions rely.
 */
#include "game/cards/TargetSelectors.h"

#include "commonlib/maths/Geometry.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardDeck.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/UnitTable.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The base score of a preferred candidate. Subtracting a distance of 0 to INT_MAX from it cannot
// overflow or fall below 0.
constexpr int32_t kFavoured = INT_MAX;
constexpr int32_t kArtillery = 2;

// Truncated toward zero and kept within ±INT_MAX, so that it negates safely;
// a value that is not a number counts as 0.
int32_t wholePart(double value) {
    // The clamp would pass a NaN through, and converting that to an integer is undefined, so it is
    // caught first.
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -static_cast<double>(INT_MAX), static_cast<double>(INT_MAX)));
}

int32_t distance(ICommandUnit* a, ICommandUnit* b) { return wholePart(QZCommonLib::distanceBetween(a->position, b->position)); }

}  // namespace

int32_t Nearest::score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit*) const {
    return -distance(self, candidate);
}

int32_t LowestHP::score(ICommandUnit*, ICommandUnit* candidate, ICommandUnit*) const {
    return -wholePart(candidate->getHp());
}

int32_t HighestHP::score(ICommandUnit*, ICommandUnit* candidate, ICommandUnit*) const {
    return wholePart(candidate->getHp());
}

int32_t StrongerMech::score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit*) const {
    IGameInformation* game = candidate->getGameInformation();
    // The deck is asked for only when the unit is bound to one; otherwise the score is 0, which
    // makes the candidate ineligible.
    CardDeckEntry* entry = game != nullptr && candidate->isDeckBound()
                               ? game->getDeckOf(candidate).getEntry(candidate->getDeckIndex())
                               : nullptr;
    if (entry == nullptr) return 0;
    const ICardPropertyParams* unitCard = entry->getUnitCard();
    const int64_t cost = unitCard != nullptr ? unitCard->getFormationCost() : 0;
    // Worked out in 64 bits and clamped, since 10000 times a large cost would overflow an int.
    // Cost 30 at distance 250 gives 299750 and beats cost 29 at distance 10, which gives 289990.
    return static_cast<int32_t>(std::clamp<int64_t>(10000 * cost - distance(self, candidate), INT_MIN, INT_MAX));
}

int32_t SupporterMech::score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit*) const {
    const VantorSpec& spec = candidate->getSpec();
    const bool supporter = std::any_of(spec.weapons, spec.weapons + 3, [](const WeaponSpec* weapon) {
        return weapon != nullptr && weapon->cardGroup == kArtillery;
    });
    // An artillery unit at distance 300 scores 2147483347, well above a nearer unit of another
    // kind at 50, which scores -50.
    return supporter ? kFavoured - distance(self, candidate) : -distance(self, candidate);
}

int32_t FriendOf::score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit*) const {
    IGameInformation* game = self->getGameInformation();
    PlatoonInfo* platoon = game != nullptr ? game->getPlatoonOf(self) : nullptr;
    // A platoon may have fewer members than the position asks for: friendOf3 in a platoon of two
    // finds no friend, and the distance to self decides.
    ICommandUnit* friendUnit = platoon != nullptr && member_ >= 0 && member_ < platoon->getMemberCount()
                                   ? platoon->getMember(member_)
                                   : nullptr;
    if (friendUnit != nullptr && friendUnit->isActive()) return kFavoured - distance(friendUnit, candidate);
    return -distance(self, candidate);
}

int32_t SelectMe::score(ICommandUnit*, ICommandUnit* candidate, ICommandUnit* argument) const {
    return candidate == argument ? 1 : 0;
}

int32_t HelpMe::score(ICommandUnit*, ICommandUnit* candidate, ICommandUnit* argument) const {
    // Without an argument each candidate gets 0, so none is eligible.
    return argument != nullptr ? -distance(argument, candidate) : 0;
}

int32_t SameTarget::score(ICommandUnit*, ICommandUnit* candidate, ICommandUnit* argument) const {
    return argument != nullptr && argument->getBestTarget() == candidate ? 1000 : 0;
}

namespace {

// The effects' entries are objects of their own, as their table has them.
const Nearest nearest{}, effectNearest0{}, effectNearest1{};
const LowestHP lowestHp{}, effectLowestHp{};
const HighestHP highestHp{};
const StrongerMech strongerMech{};
const SupporterMech supporterMech{};
const FriendOf friendOf0(0), friendOf1(1), friendOf2(2), friendOf3(3);
const SelectMe selectMe{};
const HelpMe helpMe{};
const SameTarget sameTarget{};

}  // namespace

// The order is the target type itself, so an entry must not be moved. Types 0 and 1 share one
// object.
const std::array<const IScoutScore*, kTargetSelectorCount> targetSelectorTable = {
    &nearest,   &nearest,   &lowestHp,  &highestHp, &strongerMech, &supporterMech, &friendOf0,
    &friendOf1, &friendOf2, &friendOf3, &selectMe,  &helpMe,       &sameTarget,
};

const IScoutScore* targetSelectorFor(int targetType) {
    return targetSelectorTable[static_cast<size_t>(targetSelectorIndex(targetType))];
}

const std::array<const IScoutScore*, 3> effectSelectorTable = {&effectNearest0, &effectNearest1, &effectLowestHp};
