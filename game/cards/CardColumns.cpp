/*
 * Fills a card's parameter block from one table row, finding each cell by its column's header
 * text. Those texts, line breaks and full-width characters included, are the lookup keys, so a
 * header changed in the table needs the same change here. readUsableCardColumns runs the other two
 * readers as part of its work. A field that is not read here keeps the value the block came with.
 */
#include "game/cards/CardColumns.h"

// In each array index 0 is close combat, 1 shooting and 2 bombardment; the speed and range arrays
// of the block use the same order.
CombatAdjustments readCombatAdjustments(const CardRow& row) {
    CombatAdjustments a;
    a.hit[0] = row.floatOf("格闘命中率補正\nCC_HIT_ADJ");
    a.hit[1] = row.floatOf("射撃命中率補正\nSHOT_HIT_ADJ");
    a.hit[2] = row.floatOf("砲撃命中率補正\nBOMB_HIT_ADJ");
    a.atk[0] = row.floatOf("格闘攻撃力補正\nCC_ATK_ADJ");
    a.atk[1] = row.floatOf("射撃攻撃力補正\nSHOT_ATK_ADJ");
    a.atk[2] = row.floatOf("砲撃攻撃力補正\nBOMB_ATK_ADJ");
    a.dodge[0] = row.floatOf("格闘回避率補正\nCC_DODGE_ADJ");
    a.dodge[1] = row.floatOf("射撃回避率補正\nSHOT_DODGE_ADJ");
    a.dodge[2] = row.floatOf("砲撃回避率補正\nBOMB_DODGE_ADJ");
    a.dmg[0] = row.floatOf("格闘被ダメージ補正\nCC_DMG_ADJ");
    a.dmg[1] = row.floatOf("射撃被ダメージ補正\nSHOT_DMG_ADJ");
    a.dmg[2] = row.floatOf("砲撃被ダメージ補正\nBOMB_DMG_ADJ");
    return a;
}

// Writes into the caller's block and touches only these five fields.
void readMoveAdjustments(const CardRow& row, CardPropertyBlock& block) {
    block.forwardSpeedAdj = row.floatOf("前移動速度補正");
    block.backwardSpeedAdj = row.floatOf("後移動速度補正");
    block.waterForwardSpeedAdj = row.floatOf("水中移動速度補正");
    block.waterBackwardSpeedAdj = row.floatOf("水中後移動速度補正");
    block.defSuccessAdj = row.floatOf("防御成功率補正\nDEF_SUCCESS_ADJ");
}

void readUsableCardColumns(const CardRow& row, CardPropertyBlock& block, const char* formationCostColumn,
                           const char* effectTimeColumn) {
    block.formationCost = row.intOf(formationCostColumn);
    block.itemType = row.intOf("アイテムタイプ");
    block.mpCost = row.intOf("消費MP(pt)");
    // The header gives 0 as permanent and -1 as unlimited. CardDeck::canUse compares unsigned, so
    // -1 acts as 4294967295, while 0 admits a use only when the effect time is -1.
    block.useCount = row.intOf("使用回数\n(0：常時/-1：無制限)");
    block.chargeTime = row.floatOf("発動準備時間(s)");
    block.effectTime = row.floatOf(effectTimeColumn);
    block.reuseTime = row.intOf("再使用時間(s)");
    block.rangeType = row.intOf("効果範囲タイプ（値）\n（名称から自動入力）");
    block.displayRangeType = row.intOf("表示用：効果範囲タイプ（値）");
    block.effectRadius = row.floatOf("効果距離半径(m)");
    block.hpRate = row.floatOf("HP変化速度（pt/s）");
    block.mpRate = row.floatOf("MP変化速度(pt/s)");
    block.mpRatio = row.floatOf("MP変化倍率（％）");
    block.mpGainBan = row.intOf("MP増加禁止フラグ") != 0;

    // Replaces the whole combat group at once, so nothing set in it earlier survives.
    block.combat = readCombatAdjustments(row);
    block.spd[0] = row.floatOf("格闘攻撃速度補正\nCC_SPD_ADJ");
    block.spd[1] = row.floatOf("射撃攻撃速度補正\nSHOT_SPD_ADJ");
    block.spd[2] = row.floatOf("砲撃攻撃速度補正\nBOMB_SPD_ADJ");
    // The melee range changes have no columns and stay 0.
    block.minRangeChange[1] = row.floatOf("射撃の最低射程距離変化");
    block.maxRangeChange[1] = row.floatOf("射撃の最大射程距離変化");
    block.optRangeChange[1] = row.floatOf("射撃の最適射程距離変化");
    block.minRangeChange[2] = row.floatOf("砲撃の最低射程距離補正");
    block.maxRangeChange[2] = row.floatOf("砲撃の最大射程距離補正");
    block.optRangeChange[2] = row.floatOf("砲撃の最適射程距離補正");
    readMoveAdjustments(row, block);
    block.reactionAdj = row.floatOf("反応補正");

    block.jammingType = row.intOf("探知妨害タイプ\n（1:radar/2:有視界\n/3:両方）");
    block.commJamming = row.intOf("通信障害発生\n（0:なし/1:あり）") != 0;
    block.guidanceJamming = row.intOf("誘導兵器障害\n（0:なし/1:あり）") != 0;
    // 0 bans nothing, 1 pilot skills, 2 items and 3 both.
    block.banType = row.intOf("パイロット技、アイテム不可\n（0：なし/1：パイロット技禁止/\n　2：アイテム禁止/3：両方禁止）");
    block.targetChangeName = row.textOf("目標変更（名称）\n（入力用）");
    block.targetType = row.intOf("目標タイプ(値)\n（名称から自動入力）");
    block.actionCardChange = row.intOf("行動カードの変化");
    block.conditionCardChange = row.intOf("条件カードの変化");
    // For a clash card, CardEffectObject matches this text and takes the special value as the
    // widest HP gap allowed, in per cent.
    block.specialProcess = row.textOf("特殊処理");
    block.specialValue = row.floatOf("特殊処理の値入れ項目");
    block.chainCard1 = row.intOf("複数カード（１枚目）");
    block.chainCard2 = row.intOf("複数カード（２枚目）");

    // The codes are 0 shooting, 1 melee, 2 support and 9 none, so they do not match the array
    // indices above, where melee is 0.
    block.useWeaponType = row.intOf("使用条件/武器タイプ\n(0射撃/1格闘\n/2支援/9なし)");
    block.useOwnCountMin = row.intOf("使用条件/機数下限");
    block.useOwnCountMax = row.intOf("使用条件/機数上限");
    block.useEnemyCountMin = row.intOf("敵　機数/下限");
    block.useEnemyCountMax = row.intOf("敵　機数/上限");
    block.useJudgedSubject = row.intOf("使用条件/判定対象(値)\n（名称から自動入力）");
    block.useHpBelow = row.intOf("使用条件/HP（％）以下");
    block.useHpAbove = row.intOf("使用条件/HP（％）以上");
    block.itemBoost = row.floatOf("アイテム強化補正");
    block.invincibleTime = row.floatOf("無敵時間(s)");
}
