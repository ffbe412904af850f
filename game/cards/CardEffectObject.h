// The running effect of a card of the card table (an item card, a pilot
// card, a chained card): every parameter is the card's.
#pragma once

#include "game/cards/ICardEffectObject.h"

class CardEffectObject : public ICardEffectObject {
public:
    // card: not owned (cards live as long as the card table); value: the
    // slot value of the card use.
    CardEffectObject(ICommandUnit* user, const AbstractCard* card, int32_t value);

    const AbstractCard* getSourceCard() const override { return card_; }
    int32_t getCardType() const override;
    float getFloat(int32_t key) const override;
    int32_t getInt(int32_t key) const override;
    bool getBool(int32_t key) const override;
    std::string getText(int32_t key) const override;

    // For a "競り合い/攻撃対象" card with a best target: false when the card's
    // special value is below the gap between the user's and the target's HP
    // in per cent; otherwise true.
    virtual bool canApplyClash();

private:
    const AbstractCard* card_;
};
