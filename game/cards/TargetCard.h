// A target card: which unit a deck line's unit attacks. Its fourteen
// adjustments are its own, outside the parameter block, so get-by-key answers
// 0 for them while their typed getters answer the card's columns.
#pragma once

#include "game/cards/AbstractCard.h"

class TargetCard : public AbstractCard {
public:
    explicit TargetCard(const CardRow& row);

    int getCardType() const override { return 2; }
    // The entry of the target-selector table the card chooses with.
    int getSelectorIndex() const { return selectorIndex_; }
    const IScoutScore* getScoutScore() const override;

    float getCcHitAdj() const override { return combat_.hit[0]; }
    float getShotHitAdj() const override { return combat_.hit[1]; }
    float getBombHitAdj() const override { return combat_.hit[2]; }
    float getCcAtkAdj() const override { return combat_.atk[0]; }
    float getShotAtkAdj() const override { return combat_.atk[1]; }
    float getBombAtkAdj() const override { return combat_.atk[2]; }
    float getCcDodgeAdj() const override { return combat_.dodge[0]; }
    float getShotDodgeAdj() const override { return combat_.dodge[1]; }
    float getBombDodgeAdj() const override { return combat_.dodge[2]; }
    float getCcDmgAdj() const override { return combat_.dmg[0]; }
    float getShotDmgAdj() const override { return combat_.dmg[1]; }
    float getBombDmgAdj() const override { return combat_.dmg[2]; }
    float getMoveSpeedAdj() const override { return moveSpeedAdj_; }
    float getDefSuccessAdj() const override { return defSuccessAdj_; }

private:
    int selectorIndex_;
    CombatAdjustments combat_;
    float moveSpeedAdj_;
    float defSuccessAdj_;
};
