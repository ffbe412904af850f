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

    // Whether the unit's situation meets the condition: its HP ratio (type 2,
    // below the percent form), its best target's (3), platoon member 0's or
    // 1's (4, 5), the platoon's points (6, threshold as written), the share of
    // battle time left (7), the share of active friends or enemies (8, 9) or
    // the distance to its best target (10, threshold as written), the others
    // at most the percent form. False for any other type, for a missing unit,
    // target, member or platoon, for an empty list and for a value that is
    // not a number.
    bool check(ICommandUnit* unit) const override;

private:
    int conditionType_;
    float threshold_;
    float thresholdRatio_;
};
