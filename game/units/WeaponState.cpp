/*
 * Keeps one weapon's ammunition: the constructor loads the first magazine, and spending its last
 * round pulls in the next one through changeMagazine, which also restarts the reload timer.
 */
#include "game/units/WeaponState.h"

WeaponState::WeaponState(const WeaponSpec* weapon, ICommandUnit* owner) : present(weapon != nullptr), owner(owner) {
    if (weapon == nullptr) return;
    spec = *weapon;
    if (spec.cartridges > 0) {
        roundsInMagazine = spec.rounds;
        // The first magazine is already loaded, so 3 cartridges leave 2 spares; the unlimited mark
        // must stay exact because changeMagazine compares against it.
        spareMagazines = spec.cartridges == kUnlimitedMagazines ? kUnlimitedMagazines : spec.cartridges - 1;
        reloadTimer = spec.stiffTime + spec.changeTime;
    } else {
        spareMagazines = spec.cartridges;
    }
}

float WeaponState::ammoRatio() const {
    if (!present) return 0;
    const float whole = static_cast<float>(spec.rounds) * static_cast<float>(spec.cartridges);
    if (whole <= 0) return 0;
    return (static_cast<float>(roundsInMagazine) + static_cast<float>(spareMagazines) * static_cast<float>(spec.rounds)) /
           whole;
}

int32_t WeaponState::roundsLeft() const {
    if (!present) return 0;
    return spareMagazines * spec.rounds + roundsInMagazine;
}

void WeaponState::changeMagazine() {
    if (spareMagazines <= 0) return;
    roundsInMagazine = spec.rounds;
    reloadTimer = spec.changeTime + spec.stiffTime;
    if (spareMagazines != kUnlimitedMagazines) --spareMagazines;
}

void WeaponState::spendRound() {
    if (roundsInMagazine == kUnlimitedRounds) return;
    // The old count is tested, so 1 drops to 0 before the refill; without a spare it stays 0.
    if (roundsInMagazine-- == 1) changeMagazine();
}
