// The per-weapon record of a battle unit: ammunition, magazines, reload
// timer and the firing count, built from the unit's weapon record. The torso
// states spend rounds and reload through it.
#pragma once

#include "game/units/UnitTable.h"

#include <cstdint>

class ICommandUnit;

struct WeaponState {
    // Magazines marked so are never used up.
    static constexpr int32_t kUnlimitedMagazines = 99;
    // A magazine of so many rounds is never emptied.
    static constexpr int32_t kUnlimitedRounds = 99;

    WeaponState() = default;
    // weapon null: an empty slot.
    WeaponState(const WeaponSpec* weapon, ICommandUnit* owner);

    // (magazine + spare x rounds) / (rounds x cartridges); 0 for an empty
    // slot or a weapon with no rounds or no cartridges.
    float ammoRatio() const;
    // spare x rounds + magazine; 0 for an empty slot.
    int32_t roundsLeft() const;
    bool isMelee() const { return present && spec.cardGroup == 1; }
    // Loads a full magazine from the spares (an unlimited stock stays 99)
    // and starts the reload timer at changeTime + stiffTime; nothing while
    // no spare is left.
    void changeMagazine();
    // One round fired: the magazine drops by one unless it is unlimited
    // (99), and the last round of a magazine changes to the next.
    void spendRound();

    bool present = false;
    WeaponSpec spec{};
    ICommandUnit* owner = nullptr;
    int32_t roundsInMagazine = 0;
    int32_t spareMagazines = 0;
    float reloadTimer = 0;
    int32_t fireCounter = 0;
};
