// Column groups that several card kinds read alike.
#pragma once

#include "game/cards/CardPropertyBlock.h"
#include "game/cards/CardRow.h"

// The twelve hit, attack, dodge and damage-taken columns ("格闘命中率補正\n
// CC_HIT_ADJ" ...), in that order.
CombatAdjustments readCombatAdjustments(const CardRow& row);

// The four move-speed columns and the defence-success column.
void readMoveAdjustments(const CardRow& row, CardPropertyBlock& block);

// Everything pilot and item cards read alike into the block, in the item
// table's order. The two differ in the spelling of the formation-cost and the
// effect-time columns, given here.
void readUsableCardColumns(const CardRow& row, CardPropertyBlock& block, const char* formationCostColumn,
                           const char* effectTimeColumn);
