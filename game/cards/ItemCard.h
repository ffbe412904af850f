// An item card: an effect a unit uses from its deck line's item slots.
#pragma once

#include "game/cards/AbstractCard.h"

class ItemCard : public AbstractCard {
public:
    // Reads the item columns, then makes sure the sound "hit_Missile" is
    // loaded (the mine and the bombardment shells play it).
    explicit ItemCard(const CardRow& row);

    int getCardType() const override { return 6; }
    // The selector of the card's target type.
    const IScoutScore* getScoutScore() const override;

    // The sound bank's index of "hit_Missile"; -1 until an item card loaded it.
    static int hitMissileSound();

private:
    static void loadHitMissileSound();
};
