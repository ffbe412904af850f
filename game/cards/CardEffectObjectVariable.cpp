/*
 * Writes single fields of a logic-made effect's own parameter block, letting only listed keys
 * through and silently leaving the block unchanged for others.
 */
#include "game/cards/CardEffectObjectVariable.h"

#include "game/cards/CardPropertyKey.h"

namespace {

bool isSettableFloat(int32_t key) {
    return key == kEffectTime || key == kEffectRadius || key == kMpRate || (key >= kInvincibleTime && key <= kReaction) ||
           key == kSpecialValue || key == kItemBoost;
}

}  // namespace

void CardEffectObjectVariable::setFloat(int32_t key, float value) {
    if (!isSettableFloat(key)) return;
    // A key without a float field yields null, and the value is dropped.
    if (float* field = params_.block().floatField(key)) *field = value;
}

void CardEffectObjectVariable::setInt(int32_t key, int32_t value) {
    if (key == kEffectRangeType) params_.block().rangeType = value;
}

void CardEffectObjectVariable::setText(int32_t key, const std::string& text) {
    if (key == kCardName) params_.block().name = text;
    else if (key == kSpecialProcessName) params_.block().specialProcess = text;
}
