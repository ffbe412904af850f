/*
 * Derives the melee numbers from the current weapon's spec, the unit's card-effect sums and, for
 * the hit chance, the positions of both units. Nothing is rolled or stored here: the torso states
 * compare these values with their own rolls. The parry, shield, clash and compete results are not
 * clamped, so they can leave the range of the roll, which then decides the same way each time.
 */
#include "game/units/MeleeRules.h"

#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/CommandUnit.h"
#include "game/units/ShotHitChance.h"
#include "game/units/UnitTable.h"
#include "game/units/WeaponState.h"

#include <cmath>
#include <numbers>

namespace {

// A record that is not present counts as no weapon, so the callers need only the null check.
const WeaponState* weaponOf(CommandUnit& unit) {
    const WeaponState* weapon = unit.currentWeaponRecord();
    return weapon != nullptr && weapon->present ? weapon : nullptr;
}

int32_t groupOf(CommandUnit& unit) {
    const WeaponState* weapon = weaponOf(unit);
    return weapon != nullptr ? weapon->spec.cardGroup : 0;
}

// The card effects' sum of the key, with the unit's own cards.
float sumWithCards(ICommandUnit& unit, int key) {
    CardEffectObjectList* effects = unit.getCardEffects();
    return effects != nullptr ? effects->sumParameter(key, 1) : 0;
}

// Twice the attack bonus plus the melee dodge and defence keys: the unit's
// own part of a compete score.
float competeTerms(CommandUnit& unit) {
    return 2 * attackBonus(unit) + sumWithCards(unit, kCcDodge) + sumWithCards(unit, kDefSuccess);
}

}  // namespace

float attackBonus(CommandUnit& unit) {
    return weaponOf(unit) != nullptr ? sumWithCards(unit, keyForCardGroup(kCcAtk, groupOf(unit))) : 0;
}

float recoveryTime(CommandUnit& unit, float base) {
    const float b = sumWithCards(unit, keyForCardGroup(kCcSpd, groupOf(unit)));
    // With base 2, b = 25 gives 200 / 125 = 1.6 and b = -20 gives 200 / 80 = 2.5.
    return b == 0 ? base : base * 100 / (b + 100);
}

float stiffTimeOf(CommandUnit& unit) {
    const WeaponState* weapon = weaponOf(unit);
    return weapon != nullptr ? weapon->spec.stiffTime : 0;
}

float weaponRecoveryTime(CommandUnit& unit) { return recoveryTime(unit, stiffTimeOf(unit)); }

bool isWeak(ICommandUnit& unit) { return unit.getHp() <= unit.getMaxHp() * 0.5f; }

float heightDifference(ICommandUnit& attacker, ICommandUnit& defender) {
    return std::fabs(defender.position.y - attacker.position.y);
}

float facingFactor(ICommandUnit& attacker, ICommandUnit& defender) {
    D3DXVECTOR3 o(attacker.position.x - defender.position.x, 0, attacker.position.z - defender.position.z);
    QZCommonLib::normalizeSafe(&o);
    QZCommonLib::Quaternion q;
    QZCommonLib::quaternionFromArc(&q, D3DXVECTOR3(0, 0, -1), o);
    constexpr float pi = std::numbers::pi_v<float>;
    float x = std::fabs(attacker.getTorsoYaw() - q.w);
    if (x >= pi) x -= pi;
    // x = pi / 2 gives 1.15, which meleeHitChance squares to 1.3225; x of exactly pi has wrapped
    // to 0 and gives 1.
    return 1 + 0.3f * x / pi;
}

float meleeHitChance(CommandUnit& attacker, ICommandUnit& defender, float distance) {
    // The facing factor enters the product twice.
    const float f = facingFactor(attacker, defender);
    return hitChanceWith(attacker, defender, distance, 1.2f, f * f);
}

float parryChance(CommandUnit& attacker, CommandUnit& defender) {
    // Equal bonuses give 10; each point the defender is ahead adds 0.5.
    return (attackBonus(defender) + (20 - attackBonus(attacker))) * 0.5f;
}

float shieldChance(CommandUnit& attacker, CommandUnit& defender) {
    // Equal bonuses give 25, and a point of difference moves it by only 0.25.
    return (attackBonus(defender) + (100 - attackBonus(attacker))) * 0.25f;
}

float clashChance(CommandUnit& self, CommandUnit& other) {
    return (attackBonus(other) + (30 - attackBonus(self))) * 0.33333334f;
}

float competeScore(CommandUnit& self, CommandUnit& opponent) {
    const WeaponState* weapon = weaponOf(opponent);
    const float power = weapon != nullptr ? weapon->spec.power : 0;
    const float armour = self.getSpec().armour > 0 ? self.getSpec().armour : 1;
    // Power 50 against armour 100 gives 50; with terms of 30 for the opponent and 10 for self the
    // score is 70. An unarmed opponent contributes power 0, but its dodge and defence keys still
    // count.
    return power / armour * 100 + competeTerms(opponent) - competeTerms(self);
}
