#include "game/cards/ConditionCard.h"

ConditionCard::ConditionCard(const CardRow& row)
    : AbstractCard(row),
      conditionType_(row.intOf("条件タイプ(値)\n（名称から自動入力）")),
      threshold_(row.floatOf("しきい値\n（指定値以下）")),
      thresholdRatio_(threshold_ * 0.01f) {}
