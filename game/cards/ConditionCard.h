// A condition card: which of a deck line's two action cards applies.
#pragma once

#include "game/cards/AbstractCard.h"

class ConditionCard : public AbstractCard {
public:
    explicit ConditionCard(const CardRow& row);

    int getCardType() const override { return 5; }
    int getConditionType() const override { return conditionType_; }

    // The threshold as the table writes it, and a hundredth of it (the
    // percent form the ratio conditions compare with).
    float getThreshold() const { return threshold_; }
    float getThresholdRatio() const { return thresholdRatio_; }

private:
    int conditionType_;
    float threshold_;
    float thresholdRatio_;
};
