// A side's deck as the units and the states read it: one line per unit with
// its cards and counters. Built and driven with the decks; the battle reaches
// a unit's line through IGameInformation::getDeckOf and the unit's deck
// index.
#pragma once

#include <cstdint>

class ICardPropertyParams;
class ICommandUnit;

class CardDeckEntry {
public:
    virtual ~CardDeckEntry() = default;

    // The line's cards (not owned; null where the line has none). The pilot
    // card's pilot id finds the pilot record.
    virtual const ICardPropertyParams* getUnitCard() = 0;
    virtual const ICardPropertyParams* getPilotCard() = 0;
    virtual const ICardPropertyParams* getItemCard(int32_t slot) = 0;  // 0 or 1
    virtual const ICardPropertyParams* getTargetCard() = 0;
    // The current action card, chosen by testing the condition card: its
    // move AI type and target range drive the unit's command.
    virtual const ICardPropertyParams* getActionCard(ICommandUnit* unit) = 0;
    // The weapon index 0 to 2 the unit card chooses at that distance.
    virtual int32_t chooseWeapon(float distance, ICommandUnit* unit) = 0;

    // How often the line's unit has been destroyed, and its count up.
    virtual int32_t getDestroyedCount() = 0;
    virtual void countDestroyed() = 0;
    // Uses left of an item card (0 or 1).
    virtual int32_t getItemUseCount(int32_t slot) = 0;
};

class CardDeck {
public:
    virtual ~CardDeck() = default;

    // The line at a deck index; null outside the deck.
    virtual CardDeckEntry* getEntry(int32_t index) = 0;
    // Uses at once the line's pilot and item cards of item type -1, when
    // they may be used (on revival).
    virtual void usePassiveCards(CardDeckEntry* entry) = 0;
};
