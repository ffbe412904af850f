// A side's card deck: one line per unit of the platoon, each with the unit's
// cards and the counters the battle keeps on them.
#pragma once

#include <cstdint>
#include <vector>

class ICardPropertyParams;
class ICommandUnit;

// One deck line. The cards belong to the card table; null for an empty slot.
struct CardDeckEntry {
    const ICardPropertyParams* unitCard = nullptr;
    const ICardPropertyParams* pilotCard = nullptr;
    const ICardPropertyParams* itemCards[2] = {};
    const ICardPropertyParams* targetCard = nullptr;
    const ICardPropertyParams* actionCard = nullptr;
    // Times the line's unit was destroyed.
    int32_t destroyedCount = 0;
    // Uses of each item card.
    int32_t itemUseCounts[2] = {};

    // The line's current target card and action card.
    const ICardPropertyParams* getTargetCard() const { return targetCard; }
    const ICardPropertyParams* getActionCard(ICommandUnit* unit) const {
        static_cast<void>(unit);
        return actionCard;
    }
};

class CardDeck {
public:
    // Appends a line; answers its index.
    int32_t addEntry(const CardDeckEntry& entry);
    // The line of that index; null outside the lines.
    CardDeckEntry* getEntry(int32_t index);
    int32_t size() const { return static_cast<int32_t>(entries_.size()); }
    // Uses the line's passive pilot and item cards at once (a revived unit).
    // Card use is not part of the deck yet: nothing happens.
    void usePassiveCards(CardDeckEntry& entry) { static_cast<void>(entry); }

private:
    std::vector<CardDeckEntry> entries_;
};
