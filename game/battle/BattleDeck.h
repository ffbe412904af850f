// A side's deck as the battle logic drives it: besides what the units read
// (CardDeck), the charge and use steps of each tick and the card uses the
// player orders. Decks are built with the battle's set-up.
//
// Threads: the battle logic thread; each call takes the deck's own lock.
#pragma once

#include "game/cards/CardDeck.h"

#include <cstdint>

class BattleDeck : public CardDeck {
public:
    // Begins the queued uses, then charges; a use whose charge has run out is
    // invoked and finished.
    virtual void update(float dt) = 0;
    // Uses the line's pilot card, or its item card of slot 0 or 1, when the
    // deck allows it.
    virtual void usePilotCard(int32_t entryIndex) = 0;
    virtual void useItemCard(ICommandUnit* unit, int32_t entryIndex, int32_t slot) = 0;
};
