// An action card: the movement AI type, the engagement range and the combat
// adjustments of a deck line's unit.
#pragma once

#include "game/cards/AbstractCard.h"

class FireingCard : public AbstractCard {
public:
    explicit FireingCard(const CardRow& row);

    int getCardType() const override { return 1; }
    float getRange() const override { return range_; }
    float getRangeMin() const override { return rangeMin_; }
    float getRangeMax() const override { return rangeMax_; }
    int getMoveAIType() const override { return moveAIType_; }
    // 2, 0, 1, 1, 1 for movement AI types 0 to 4; the base's 1 for others.
    int getAttackClass() const override;

private:
    int moveAIType_;
    float range_;
    float rangeMin_;
    float rangeMax_;
};
