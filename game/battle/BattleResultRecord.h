// The result of a battle for one side: both sides' final scores, the winner,
// per-unit statistics and the title conditions. The session builds it at the
// time limit to name the winner, and the result window asks it for a side's
// score. Nothing in this system reads the statistics or the title flags.
#pragma once

#include "game/battle/IGameInformation.h"

#include <cstdint>

struct BattleResultRecord {
    static constexpr int32_t kSlots = 4;       // units of entry index 0 to 3 per side
    static constexpr int32_t kTitleFlags = 29;

    int64_t coin = 0;
    int32_t ownScore = 0;
    int32_t enemyScore = 0;
    bool ownWins = false;
    float battleTime = 0;
    // Slots 0-3 the side's own units by entry index, 4-7 its opponents'.
    bool active[2 * kSlots] = {};
    uint8_t kills[2 * kSlots] = {};
    uint8_t hitRate[2 * kSlots] = {};      // percent
    uint8_t evasionRate[2 * kSlots] = {};  // percent
    int32_t attackTotal[2 * kSlots] = {};
    int32_t damageTaken[2 * kSlots] = {};
    float time[2 * kSlots] = {};  // of destruction, or the battle time for a standing unit
    uint16_t titleFlags[kTitleFlags] = {};
};

// The record of the side whose units are own, against enemies; the coin
// decides a battle tied in every other way (odd: side 1 wins). Reads the
// units' statistics, their deck lines' card costs and their platoons' points
// through game, and the game's elapsed time; takes no lock.
BattleResultRecord buildBattleResult(IGameInformation& game, const IGameInformation::UnitList& own,
                                     const IGameInformation::UnitList& enemies, int64_t coin,
                                     bool noUnitBelowHalf);

// Fills the title flags of the player's side (flags not named stay 0): the
// battle's time, whether no unit of the side ever fell to half its hit points
// (noUnitBelowHalf), the side's units' title colours and types, their state.
void fillTitleConditions(IGameInformation& game, uint16_t* flags, bool won, bool noUnitBelowHalf);
