/*
 * Grants card uses against the platoon's points, charges them over time and runs the cards' steps.
 * A grant passes canUse, then reserve, which counts the use and sets its cost aside, then enqueue,
 * which sets the charge time; update later moves the record from queued_ to charging_ and on to
 * its end. The points themselves are paid separately, in commitMpCost. These methods call one
 * another with the lock held, so it has to be recursive.
 */
#include "game/cards/CardDeck.h"

#include "game/cards/AbstractCard.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"

#include <iterator>
#include <utility>

using Guard = QZCommonLib::CriticalSection::Guard;

namespace {

// Compared with ==, which works because -1 has an exact float value.
constexpr float kPermanent = -1;

}  // namespace

CardDeck::CardDeck(std::vector<CardDeckEntry> entries) : entries_(std::move(entries)) {}

// The copied lines still point at the other deck, so the owner is cleared; otherwise they would
// use that deck's lock and juggler until attach.
CardDeck::CardDeck(const CardDeck& other) : entries_(other.entries_) {
    for (CardDeckEntry& entry : entries_) entry.owner_ = nullptr;
}

void CardDeck::attach(GameSession* session, PlatoonInfo* platoon) {
    session_ = session;
    platoon_ = platoon;
    {
        const Guard guard(lock_);
        reserved_ = 0;
    }
    for (CardDeckEntry& entry : entries_) entry.owner_ = this;
}

CardDeckEntry* CardDeck::getEntry(int32_t index) {
    return index >= 0 && index < getEntryCount() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

bool CardDeck::canUse(const CardSlot& slot) {
    const AbstractCard* card = slot.card;
    if (card == nullptr) return false;
    const Guard guard(lock_);
    if (card->getEffectTime() == kPermanent) return true;
    // With 50 points and 30 reserved, 20 are available: a cost of 20 passes and 21 is refused.
    // Without a platoon only a card costing nothing gets past this test.
    const float available = platoon_ != nullptr ? platoon_->getPoints() - static_cast<float>(reserved_) : 0;
    return static_cast<float>(card->getMpCost()) <= available &&
           static_cast<uint32_t>(slot.useCount) < static_cast<uint32_t>(card->getUseCount());
}

// Does not test whether the use is allowed. Callers hold the lock from canUse to here, so no other
// grant can spend the same points in between.
void CardDeck::reserve(ICommandUnit* unit, int32_t entryIndex, CardSlot& slot, int32_t slotValue) {
    if (slot.card == nullptr) return;
    const Guard guard(lock_);
    ++slot.useCount;
    reserved_ += slot.card->getMpCost();
    enqueue(unit, {0, entryIndex, slot.card, slotValue, nullptr});
}

void CardDeck::enqueue(ICommandUnit* unit, CardUseRecord record) {
    if (record.card == nullptr) return;
    const Guard guard(lock_);
    record.chargeLeft = record.card->getChargeTime();
    // A boost sum of -20 turns a charge of 10 s into (-20 + 100) * 10 * 0.01 = 8 s. Pilot and
    // passive uses come with a null unit and keep the card's own time.
    if (CardEffectObjectList* effects = unit != nullptr ? unit->getCardEffects() : nullptr)
        record.chargeLeft = (effects->sumItemEnhancement() + 100) * record.chargeLeft * 0.01f;
    queued_.push_back(record);
}

bool CardDeck::usePilotCard(int32_t entryIndex) {
    CardDeckEntry* entry = getEntry(entryIndex);
    if (entry == nullptr) return false;
    const Guard guard(lock_);
    if (!canUse(entry->pilot_)) return false;
    reserve(nullptr, entryIndex, entry->pilot_, 0);
    return true;
}

bool CardDeck::useItemCard(ICommandUnit* unit, int32_t entryIndex, int32_t item) {
    CardDeckEntry* entry = getEntry(entryIndex);
    CardSlot* slot = entry != nullptr ? entry->itemSlot(item) : nullptr;
    if (slot == nullptr) return false;
    const Guard guard(lock_);
    if (!canUse(*slot)) return false;
    reserve(unit, entryIndex, *slot, item);
    return true;
}

void CardDeck::usePassiveCards(CardDeckEntry* entry) {
    const int32_t index = entry != nullptr ? entry->getLineIndex() : -1;
    // Compares addresses, so a line of another deck is refused even when its index exists here.
    if (entry == nullptr || getEntry(index) != entry) return;
    const Guard guard(lock_);
    if (entry->pilot_.card != nullptr && entry->pilot_.card->getEffectTime() == kPermanent) usePilotCard(index);
    for (int32_t item = 0; item < 2; ++item) {
        CardSlot& slot = *entry->itemSlot(item);
        if (slot.card != nullptr && slot.card->getEffectTime() == kPermanent && canUse(slot))
            reserve(nullptr, index, slot, item);
    }
}

void CardDeck::commitMpCost(const ICardPropertyParams* card) {
    if (platoon_ == nullptr || card == nullptr) return;
    const Guard guard(lock_);
    // With nothing reserved the total stays at 0, but the platoon still pays.
    if (reserved_ != 0) reserved_ -= card->getMpCost();
    platoon_->setPoints(platoon_->getPoints() - static_cast<float>(card->getMpCost()));
}

void CardDeck::update(float dt) {
    const Guard guard(lock_);
    // A use queued by a card's step joins the walk.
    for (auto use = queued_.begin(); use != queued_.end();) {
        use->card->begin(*this, *use);
        // Taken after begin, so that a use queued by the last record's step is found, and before
        // the splice, after which the record's successor would be one in charging_.
        const auto next = std::next(use);
        charging_.splice(charging_.end(), queued_, use);
        use = next;
    }
    for (auto use = charging_.begin(); use != charging_.end();) {
        use->chargeLeft -= dt;
        // A charge of exactly 0 waits one more tick: 1 s at a dt of 0.5 goes to 0.5, then 0, and
        // is invoked at -0.5. Uses begun in this update already lose dt here.
        if (use->chargeLeft >= 0) {
            ++use;
            continue;
        }
        use->card->invoke(*this, *use);
        use->card->finish(*this, *use);
        use = charging_.erase(use);
    }
}
