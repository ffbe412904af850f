/*
 * Builds a pilot card from its table row: the shared columns first, then the pilot's own.
 */
#include "game/cards/PilotCard.h"

#include "game/cards/CardColumns.h"
#include "game/cards/TargetSelectors.h"

PilotCard::PilotCard(const CardRow& row) : AbstractCard(row) {
    readUsableCardColumns(row, block_, "編制コスト", "効果時間(s)");
    pilotId_ = row.intOf("パイロット　ID");
    block_.exclusiveNumber = row.intOf("排他カード番号\n（同キャラ番号）");
    block_.activationLine = row.textOf("能力発動セリフ");
    // The line break is there even when one of the texts is empty.
    block_.abilityText = row.textOf("能力値1") + "\n" + row.textOf("能力値2");
}

const IScoutScore* PilotCard::getScoutScore() const { return targetSelectorFor(getTargetType()); }
