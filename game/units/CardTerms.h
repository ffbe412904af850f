// What the rolls and the damage rule read of a unit's cards: its pilot, its
// deck line and a card's value of a key.
#pragma once

class CardDeckEntry;
class ICardPropertyParams;
class ICommandUnit;
class IGameInformation;
struct PilotSpec;

// The unit's pilot; a unit without card effects fights with a record of zeros.
const PilotSpec& pilotOf(ICommandUnit* unit);
// The unit's line of its side's deck; null for a unit without one (the
// scripted actors) or without a battle.
CardDeckEntry* deckEntryOf(IGameInformation* game, ICommandUnit* unit);
// The card's float value of the key; 0 without a card.
float cardValue(const ICardPropertyParams* card, int key);
