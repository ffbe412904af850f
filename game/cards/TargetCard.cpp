/*
 * Reads a target card's columns from its row and settles at construction which selector scores its
 * candidates.
 */
#include "game/cards/TargetCard.h"

#include "game/cards/CardColumns.h"
#include "game/cards/TargetSelectorIndex.h"
#include "game/cards/TargetSelectors.h"

TargetCard::TargetCard(const CardRow& row) : AbstractCard(row) {
    block_.targetType = row.intOf("目標タイプ(値)\n（名称から自動入力）");
    // Types outside 0 to 12 become 0 here (13 gives 0), so getScoutScore can index the table
    // unchecked.
    selectorIndex_ = targetSelectorIndex(block_.targetType);
    combat_ = readCombatAdjustments(row);
    moveSpeedAdj_ = row.floatOf("移動力補正\nMOVE_SPEED_ADJ");
    defSuccessAdj_ = row.floatOf("防御成功率補正\nDEF_SUCCESS_ADJ");
}

const IScoutScore* TargetCard::getScoutScore() const { return targetSelectorTable[static_cast<size_t>(selectorIndex_)]; }
