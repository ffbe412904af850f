/*
 * Answers which cards a deck line plays and keeps its use and destruction counts. Unit, pilot and
 * item cards are the line's own, while target, condition and action cards are looked up through
 * juggled, which may lead to another line of the same deck. That path needs the owner set by
 * CardDeck::attach; before then a line uses its own cards and takes no lock.
 */
#include "game/cards/CardDeck.h"

#include "game/cards/AbstractCard.h"
#include "game/cards/AbstractCommandCardJuggler.h"
#include "game/units/PlatoonInfo.h"

// Cards are picked by slot name because the deck file's order differs from the members': there the
// else-action comes before the condition and the then-action.
CardDeckEntry::CardDeckEntry(int32_t lineIndex, const Cards& cards)
    : lineIndex_(lineIndex),
      unitCard_(cards[kUnit]),
      pilot_{0, cards[kPilot]},
      items_{{0, cards[kItem1]}, {0, cards[kItem2]}},
      targetCard_(cards[kTarget]),
      thenAction_(cards[kThenAction]),
      elseAction_(cards[kElseAction]),
      conditionCard_(cards[kCondition]) {}

const ICardPropertyParams* CardDeckEntry::getUnitCard() { return unitCard_; }

const ICardPropertyParams* CardDeckEntry::getPilotCard() { return pilot_.card; }

const ICardPropertyParams* CardDeckEntry::getItemCard(int32_t slot) {
    const CardSlot* item = itemSlot(slot);
    return item != nullptr ? item->card : nullptr;
}

const CardDeckEntry& CardDeckEntry::juggled(int32_t row) const {
    PlatoonInfo* platoon = owner_ != nullptr ? owner_->getPlatoon() : nullptr;
    const AbstractCommandCardJuggler* juggler = platoon != nullptr ? platoon->getJuggler() : nullptr;
    if (juggler == nullptr) return *this;
    // A row naming a line the deck lacks leaves the line its own card.
    const CardDeckEntry* dealt = owner_->getEntry(juggler->rowAt(row, lineIndex_));
    return dealt != nullptr ? *dealt : *this;
}

const ICardPropertyParams* CardDeckEntry::getTargetCard() {
    return juggled(AbstractCommandCardJuggler::kTargetRow).targetCard_;
}

// Each row is shuffled separately, so the condition and the chosen action may come from different
// lines. A missing condition card counts as not met and leads to the else-action.
const ICardPropertyParams* CardDeckEntry::getActionCard(ICommandUnit* unit) {
    const AbstractCard* condition = juggled(AbstractCommandCardJuggler::kConditionRow).conditionCard_;
    if (condition != nullptr && condition->check(unit))
        return juggled(AbstractCommandCardJuggler::kThenActionRow).thenAction_;
    return juggled(AbstractCommandCardJuggler::kElseActionRow).elseAction_;
}

int32_t CardDeckEntry::chooseWeapon(float distance, ICommandUnit* unit) {
    return unitCard_ != nullptr ? unitCard_->chooseWeapon(distance, this, unit) : 0;
}

int32_t CardDeckEntry::getDestroyedCount() { return destroyedCount_; }

// Cards with a use count of 0 or -1 are left alone. A count pushed past its limit, such as 4 of 3,
// is still refused by canUse.
void CardDeckEntry::countDestroyed() {
    ++destroyedCount_;
    const auto hold = holdOwner();
    for (CardSlot& item : items_)
        if (item.card != nullptr && item.card->getUseCount() > 0) ++item.useCount;
}

int32_t CardDeckEntry::getItemUseCount(int32_t slot) {
    const CardSlot* item = itemSlot(slot);
    if (item == nullptr) return 0;
    const auto hold = holdOwner();
    return item->useCount;
}

// The caller must keep the result in a variable, since the lock is released when the guard is
// destroyed.
std::optional<QZCommonLib::CriticalSection::Guard> CardDeckEntry::holdOwner() const {
    // Both forms are built in place: a guard never moves.
    if (owner_ == nullptr) return std::nullopt;
    return std::optional<QZCommonLib::CriticalSection::Guard>(std::in_place, owner_->lock_);
}

CardSlot* CardDeckEntry::itemSlot(int32_t slot) { return slot == 0 || slot == 1 ? &items_[slot] : nullptr; }
