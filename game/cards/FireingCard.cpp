/*
 * Builds an action card from its row and derives its attack class from the movement AI type.
 */
#include "game/cards/FireingCard.h"

#include "game/cards/CardColumns.h"

#include <iterator>

FireingCard::FireingCard(const CardRow& row)
    : AbstractCard(row),
      moveAIType_(row.intOf("移動AIタイプ(値)\n（名称から自動入力）")),
      range_(row.floatOf("目標レンジ\nRANGE")),
      rangeMin_(row.floatOf("最小目標レンジ\nRANGE_MIN（自動入力）")),
      rangeMax_(row.floatOf("最大目標レンジ\nRANGE_MAX（自動入力）")) {
    // The attack-speed and move-speed adjustments stay 0.
    block_.combat = readCombatAdjustments(row);
    readMoveAdjustments(row, block_);
}

int FireingCard::getAttackClass() const {
    constexpr int kClasses[] = {2, 0, 1, 1, 1};
    // The type is whatever number the table holds, so it is tested before it indexes the array; -1
    // or 5 gets the base class's answer.
    if (moveAIType_ < 0 || moveAIType_ >= static_cast<int>(std::size(kClasses))) return AbstractCard::getAttackClass();
    return kClasses[moveAIType_];
}
