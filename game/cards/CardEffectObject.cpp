/*
 * Passes an effect's parameter queries on to its card, with fixed answers when there is none, and
 * decides from the HP of the user and its best target whether a clash card applies.
 */
#include "game/cards/CardEffectObject.h"

#include "game/cards/AbstractCard.h"
#include "game/cards/SpecialProcess.h"
#include "game/units/ICommandUnit.h"

#include <cmath>

CardEffectObject::CardEffectObject(ICommandUnit* user, const AbstractCard* card, int32_t value)
    : ICardEffectObject(user), card_(card) {
    value_ = value;
}

int32_t CardEffectObject::getCardType() const { return card_ != nullptr ? card_->getCardType() : 0; }
float CardEffectObject::getFloat(int32_t key) const { return card_ != nullptr ? card_->getFloat(key) : 0; }
int32_t CardEffectObject::getInt(int32_t key) const { return card_ != nullptr ? card_->getInt(key) : 0; }
// Without a card the answer is true, unlike the zero or empty answers of the other getters.
bool CardEffectObject::getBool(int32_t key) const { return card_ == nullptr || card_->getBool(key); }
std::string CardEffectObject::getText(int32_t key) const { return card_ != nullptr ? card_->getText(key) : std::string(); }

bool CardEffectObject::canApplyClash() {
    if (card_ == nullptr || card_->getSpecialProcess() != SpecialProcessNames::get().clash) return true;
    ICommandUnit* target = user_->getBestTarget();
    if (target == nullptr) return true;
    // HP ratios of 0.75 and 0.5 give a gap of 25 whichever side leads; a special value of 25 still
    // applies, 24 does not.
    const float gap = std::fabs(user_->getHpRatio() * 100 - target->getHpRatio() * 100);
    return !(card_->getSpecialValue() < gap);
}
