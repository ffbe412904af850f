/*
 * Reads a condition's type and threshold from its row and tests a unit's situation against them.
 * check picks one value by the type; where the unit, member or list behind it is absent the value
 * stays unset, and the shared comparison at the end answers false. Ratios are compared with a
 * hundredth of the written threshold, platoon points and distance with the threshold as written.
 */
#include "game/cards/ConditionCard.h"

#include "commonlib/maths/Geometry.h"
#include "game/battle/IGameInformation.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"

#include <algorithm>
#include <optional>

ConditionCard::ConditionCard(const CardRow& row)
    : AbstractCard(row),
      conditionType_(row.intOf("条件タイプ(値)\n（名称から自動入力）")),
      threshold_(row.floatOf("しきい値\n（指定値以下）")),
      thresholdRatio_(threshold_ * 0.01f) {}

namespace {

std::optional<float> hpRatioOf(ICommandUnit* unit) {
    if (unit == nullptr) return std::nullopt;
    return unit->getHpRatio();
}

std::optional<float> memberHpRatio(PlatoonInfo* platoon, int32_t member) {
    if (platoon == nullptr || member >= platoon->getMemberCount()) return std::nullopt;
    return hpRatioOf(platoon->getMember(member));
}

// The active share of a list; none for an empty list.
std::optional<float> activeShare(const IGameInformation::UnitList& units) {
    if (units.empty()) return std::nullopt;
    const auto active = std::count_if(units.begin(), units.end(), [](ICommandUnit* u) { return u != nullptr && u->isActive(); });
    // Null entries count towards the total but not as active: four entries with two active units
    // and one null give 0.5.
    return static_cast<float>(active) / static_cast<float>(units.size());
}

}  // namespace

bool ConditionCard::check(ICommandUnit* unit) const {
    IGameInformation* game = unit != nullptr ? unit->getGameInformation() : nullptr;
    if (game == nullptr) return false;
    ICommandUnit* target = unit->getBestTarget();
    std::optional<float> value;
    float threshold = thresholdRatio_;
    switch (conditionType_) {
    case 2:
        // The one strict comparison.
        return unit->getHpRatio() < thresholdRatio_;
    // A written threshold of 30 is compared as about 0.3, so a target at a ratio of 0.25 meets the
    // condition.
    case 3: value = hpRatioOf(target); break;
    case 4: value = memberHpRatio(game->getPlatoonOf(unit), 0); break;
    case 5: value = memberHpRatio(game->getPlatoonOf(unit), 1); break;
    case 6:
        if (PlatoonInfo* platoon = game->getPlatoonOf(unit)) value = platoon->getPoints();
        threshold = threshold_;
        break;
    case 7:
        // A limit of 0 leaves the value unset, which avoids the division and makes the condition
        // false.
        if (game->getTimeLimit() != 0) value = game->getRemainingTime() / game->getTimeLimit();
        break;
    case 8: value = activeShare(game->getFriendUnits(unit)); break;
    case 9: value = activeShare(game->getEnemyUnits(unit)); break;
    case 10:
        if (target != nullptr) value = QZCommonLib::distanceBetween(target->position, unit->position);
        threshold = threshold_;
        break;
    default: return false;
    }
    return value.has_value() && *value <= threshold;
}
