/*
 * Stateless lookups that answer a missing effect list, battle or card with a neutral value: a
 * zeroed record, null or 0.
 */
#include "game/units/CardTerms.h"

#include "game/battle/IGameInformation.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/cards/PilotRecord.h"
#include "game/units/ICommandUnit.h"

const PilotSpec& pilotOf(ICommandUnit* unit) {
    // Static because the function returns a reference, which must outlive the call.
    static const PilotSpec none{};
    CardEffectObjectList* effects = unit->getCardEffects();
    return effects != nullptr ? effects->getPilotRecord() : none;
}

CardDeckEntry* deckEntryOf(IGameInformation* game, ICommandUnit* unit) {
    return game != nullptr ? game->getDeckOf(unit).getEntry(unit->getDeckIndex()) : nullptr;
}

float cardValue(const ICardPropertyParams* card, int key) { return card != nullptr ? card->getFloat(key) : 0; }
