// A pilot card: the pilot record of a deck line's unit and the pilot ability
// that is used like an item.
#pragma once

#include "game/cards/AbstractCard.h"

class PilotCard : public AbstractCard {
public:
    explicit PilotCard(const CardRow& row);

    int getCardType() const override { return 3; }
    int getPilotId() const override { return pilotId_; }
    // The selector of the card's target type.
    const IScoutScore* getScoutScore() const override;

private:
    int pilotId_;
};
