/*
 * Turns the final state of both sides' units into scores, a winner and title flags.
 * buildBattleResult runs countUnit over each side, which fills the statistics slots and moves two
 * running totals; the totals are passed crosswise, so damage to one side's unit pays the other
 * side. Annihilation bonuses go in before finalScore compresses the totals, and the winner is
 * settled before the title flags, which depend on it.
 */
#include "game/battle/BattleResultRecord.h"

#include "game/cards/CardDeck.h"
#include "game/cards/ICardPropertyParams.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/UnitTable.h"

#include <algorithm>

namespace {

constexpr int32_t kStartPoints = 8000;
constexpr int32_t kAnnihilationBonus = 500;
constexpr int32_t kPullTarget = 5000;
constexpr int32_t kFloor = 2000;
// The level table's factor of level 1, the level of a battle whose opponent
// uses its cards by itself (as every battle of this system).
constexpr float kLevelFactor = 0.88f;

uint8_t percentOf(int32_t part, int32_t whole) {
    if (whole == 0) return 0;
    // The ratio is capped at 1 and the percentage truncated: 2 hits of 3 shots give 66, not 67.
    return static_cast<uint8_t>(std::min(static_cast<float>(part) / static_cast<float>(whole), 1.0f) * 100.0f);
}

// Sums the costs of the line's unit card and pilot card, either of which may be absent; a unit
// without a deck line costs 0 and so moves neither score.
int32_t formationCostOf(IGameInformation& game, ICommandUnit* unit) {
    CardDeckEntry* entry = game.getDeckOf(unit).getEntry(unit->getDeckIndex());
    if (entry == nullptr) return 0;
    int32_t cost = 0;
    if (const ICardPropertyParams* card = entry->getUnitCard()) cost += card->getFormationCost();
    if (const ICardPropertyParams* card = entry->getPilotCard()) cost += card->getFormationCost();
    return cost;
}

// Stores the unit's slot values at base + its entry index, and adds the card
// value of its standing strength to keeper and of its lost strength to
// destroyer. A unit whose record gives it 0 HP or less adds nothing.
void countUnit(IGameInformation& game, BattleResultRecord& record, ICommandUnit* unit, int32_t base,
               int32_t& keeper, int32_t& destroyer) {
    const int32_t index = unit->getDeckIndex();
    // Each side owns four slots, so index 4 of the own side would overwrite the first opponent's.
    // A unit skipped here adds no card value either, though countActive still counts it.
    if (index < 0 || index >= BattleResultRecord::kSlots) return;
    const int32_t slot = base + index;
    record.active[slot] = unit->isActive();
    record.kills[slot] = static_cast<uint8_t>(unit->kills);
    record.hitRate[slot] = percentOf(unit->hitsLanded, unit->shotsFired);
    record.evasionRate[slot] = percentOf(unit->evadedAttacks, unit->shotsAimedAt);
    record.attackTotal[slot] = unit->damageDealt;
    record.damageTaken[slot] = unit->damageTaken;
    record.time[slot] = unit->destroyedAt > 0 ? unit->destroyedAt : record.battleTime;
    const float h = unit->getSpec().hp;
    // The statistics above are kept; only the divisions by h below need this guard, which also
    // stops NaN.
    if (!(h > 0)) return;
    const float c = static_cast<float>(formationCostOf(game, unit));
    const float d = static_cast<float>(unit->damageTaken);
    // The two shares together make up 100 times the cost. With cost 5, 1280 HP and 320 damage,
    // keeper gains 5 * 960 / 1280 * 100 = 375 and destroyer 125.
    keeper += static_cast<int32_t>(c * (h - d) / h * 100.0f);
    destroyer += static_cast<int32_t>(c / h * d * 100.0f);
}

int32_t countActive(const IGameInformation::UnitList& units) {
    return static_cast<int32_t>(std::count_if(units.begin(), units.end(), [](ICommandUnit* u) { return u->isActive(); }));
}

// Totals under 5000 are pulled halfway up to it before the level factor: 3000 becomes 4000, then
// 3520. The floor takes hold only below -1000 points, so no score ends under 1760; an untouched
// 8000 gives 7040.
int32_t finalScore(int32_t points) {
    if (points < kPullTarget) points = (points + kPullTarget) / 2;
    if (points < kFloor) points = kFloor;
    return static_cast<int32_t>(static_cast<float>(points) * kLevelFactor);
}

// The truncated points of the first unit's platoon; 0 without a unit or a
// platoon.
int32_t platoonPointsOf(IGameInformation& game, const IGameInformation::UnitList& units) {
    if (units.empty()) return 0;
    PlatoonInfo* platoon = game.getPlatoonOf(units.front());
    return platoon != nullptr ? static_cast<int32_t>(platoon->getPoints()) : 0;
}

}  // namespace

BattleResultRecord buildBattleResult(IGameInformation& game, const IGameInformation::UnitList& own,
                                     const IGameInformation::UnitList& enemies, int64_t coin,
                                     bool noUnitBelowHalf) {
    BattleResultRecord record;
    record.coin = coin;
    record.battleTime = game.getElapsedTime();
    int32_t a = kStartPoints, b = kStartPoints;
    for (ICommandUnit* unit : own) countUnit(game, record, unit, 0, a, b);
    // The totals swap places here: an opponent's remaining strength goes to b, its lost strength
    // to a.
    for (ICommandUnit* unit : enemies) countUnit(game, record, unit, BattleResultRecord::kSlots, b, a);
    const int32_t ownActive = countActive(own), enemyActive = countActive(enemies);
    if (ownActive == 0) b += kAnnihilationBonus;
    if (enemyActive == 0) a += kAnnihilationBonus;
    record.ownScore = finalScore(a);
    record.enemyScore = finalScore(b);

    // A side that alone still has active units wins whatever the scores say. The later tests each
    // run only when the one before is tied: score, active units, platoon points, coin.
    if (ownActive == 0 && enemyActive > 0) {
        record.ownWins = false;
    } else if (ownActive > 0 && enemyActive == 0) {
        record.ownWins = true;
    } else if (record.ownScore != record.enemyScore) {
        record.ownWins = record.ownScore > record.enemyScore;
    } else if (ownActive != enemyActive) {
        // Reached with differing counts only when both sides still have active units, as a single
        // zero was settled above.
        record.ownWins = ownActive > enemyActive;
    } else {
        const int32_t p = platoonPointsOf(game, own), q = platoonPointsOf(game, enemies);
        if (p != q) {
            record.ownWins = p > q;
        } else {
            // Odd names side 1, even side 0; a side without units is neither.
            const int32_t winner = (coin & 1) != 0 ? 1 : 0;
            record.ownWins = !own.empty() && own.front()->getSide() == winner;
        }
    }
    fillTitleConditions(game, record.titleFlags, record.ownWins, noUnitBelowHalf);
    return record;
}

// Flags are only ever set to 1 here, never cleared, so the array must come in zeroed and reach at
// least index 22.
void fillTitleConditions(IGameInformation& game, uint16_t* flags, bool won, bool noUnitBelowHalf) {
    flags[1] = 1;
    if (!won) {
        // A lost battle gets flags 1 and 3 and nothing else.
        flags[3] = 1;
        return;
    }
    flags[2] = flags[4] = flags[5] = 1;
    const float elapsed = game.getElapsedTime();
    // The time limits nest: 150 seconds or less sets both 6 and 7, 170 seconds only 6.
    if (elapsed <= 180.0f) flags[6] = 1;
    if (elapsed <= 150.0f) flags[7] = 1;
    if (noUnitBelowHalf) flags[10] = 1;
    int32_t typeCounts[7] = {};
    // Both start true, so a side without units gets flags 8 and 9.
    bool allActive = true, noneAtHalf = true;
    for (ICommandUnit* unit : game.unitsOfSide(game.getPlayerSide())) {
        const VantorSpec& spec = unit->getSpec();
        // Colours outside 1-6 and types outside 0-6 name no flag.
        if (spec.titleColour >= 1 && spec.titleColour <= 6) flags[10 + spec.titleColour] = 1;
        if (spec.titleType >= 0 && spec.titleType <= 6) ++typeCounts[spec.titleType];
        if (!unit->isActive()) allActive = false;
        // Looks at the HP left at the end, while noUnitBelowHalf covers the whole battle; exactly
        // half already counts against the flag.
        if (unit->getHp() <= 0.5f * unit->getMaxHp()) noneAtHalf = false;
    }
    if (allActive) flags[8] = 1;
    if (noneAtHalf) flags[9] = 1;
    // Only the lowest type with three or more units gets its flag, 17 to 22: three of type 2 and
    // three of type 5 set 18 alone. Type 0 is counted but has no flag.
    for (int32_t t = 1; t <= 6; ++t)
        if (typeCounts[t] >= 3) {
            flags[16 + t] = 1;
            break;
        }
}
