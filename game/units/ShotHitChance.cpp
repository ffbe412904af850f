/*
 * Computes the per cent chance that a shot hits and rolls against it. The weapon's card group
 * selects a hit key and its matching dodge key; hitChanceWith combines range, pilots and unit
 * values into a base, adds cards and running effects, then scales by the weather. shotHitChance
 * fixes the two factors, and rollShotHit draws the number and counts a miss.
 */
#include "game/units/ShotHitChance.h"

#include "commonlib/base/Random.h"
#include "game/battle/IGameInformation.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/PilotRecord.h"
#include "game/units/CardTerms.h"
#include "game/units/CommandUnit.h"
#include "game/units/WeaponState.h"

#include <algorithm>
#include <cmath>

namespace {

// The pilot's value for the weapon class of a hit key.
float pilotValue(const PilotSpec& pilot, int hitKey) {
    switch (hitKey) {
    case kCcHit: return static_cast<float>(pilot.melee);
    case kBombHit: return static_cast<float>(pilot.artillery);
    default: return static_cast<float>(pilot.shooting);
    }
}

// The running card effects' sum of the key, without the deck's cards.
float effectSum(ICommandUnit& unit, int key) {
    CardEffectObjectList* effects = unit.getCardEffects();
    return effects != nullptr ? effects->sumParameter(key, 0) : 0;
}

// The key's value on the unit's target card plus its current action card.
float deckCardsValue(IGameInformation* game, ICommandUnit& unit, int key) {
    CardDeckEntry* entry = deckEntryOf(game, &unit);
    if (entry == nullptr) return 0;
    return cardValue(entry->getTargetCard(), key) + cardValue(entry->getActionCard(&unit), key);
}

// The weather's factor of per cent lost per unit of distance.
float weatherSlope(int32_t kind) {
    // Kind 2 at strength 50 and distance 400 gives -20, which leaves 80 per cent of the chance;
    // kinds other than 1 to 3 cost nothing.
    switch (kind) {
    case 1: return -0.0002f;
    case 2: return -0.001f;
    case 3: return -0.0004f;
    default: return 0;
    }
}

}  // namespace

int hitKeyOf(int32_t cardGroup) {
    switch (cardGroup) {
    case 1: return kCcHit;
    case 2: return kBombHit;
    default: return kShotHit;
    }
}

// Relies on the hit and dodge keys standing in the same order at the same spacing; reordering one
// group would pick the wrong dodge key.
int dodgeKeyOf(int32_t cardGroup) { return hitKeyOf(cardGroup) + (kCcDodge - kCcHit); }

float hitChanceWith(CommandUnit& shooter, ICommandUnit& target, float distance, float busyFactor, float extraFactor) {
    const WeaponState* weapon = shooter.currentWeaponRecord();
    if (weapon == nullptr || !weapon->present) return 0;
    const int hitKey = hitKeyOf(weapon->spec.cardGroup);
    const int dodgeKey = dodgeKeyOf(weapon->spec.cardGroup);

    const float h = shooter.getWeaponHitModifier(distance, false);
    const float e = static_cast<float>(target.getSpec().evasion);
    const float s = hitKey == kCcHit && shooter.getShieldHp() > 0 ? -5.0f : 0.0f;
    const PilotSpec& own = pilotOf(&shooter);
    const PilotSpec& other = pilotOf(&target);
    const float p = pilotValue(own, hitKey);
    const float v = static_cast<float>(other.evasion);
    const float q = pilotValue(other, hitKey);
    const float o = weapon->spec.optimalRange;
    // 20 points are lost per optimal range of error: at half the optimal range u is 90. An optimal
    // range of 0 skips the division.
    const float u = o > 0 ? 100 - std::fabs(o - distance) / o * 20 : 100;
    // A target busy with another unit is easier to hit.
    ICommandUnit* busyWith = target.getBestTarget();
    const float r = busyWith != nullptr && busyWith->getUnitNumber() != shooter.getUnitNumber() ? busyFactor : 1.0f;
    // Equal pilots cancel out, as 1.25 - 1 - 0.25 is 0. With r = 1, u = 90, h = 70, e = 10, s = 0
    // and extraFactor 1 the base is 90 * 60 * 0.01 = 54. This clamp comes before the cards, which
    // can still take the chance to 0 or 100.
    const float base = std::clamp(
        r * u * ((1.25f * p - v - 0.25f * q) * 0.0072727273f + 1) * (h - e + s) * extraFactor * 0.01f, 5.0f, 95.0f);

    IGameInformation* game = shooter.getGameInformation();
    float chance = base + deckCardsValue(game, shooter, hitKey) - deckCardsValue(game, target, dodgeKey) +
                   effectSum(shooter, hitKey) - effectSum(target, dodgeKey);
    if (game != nullptr) {
        const float loss = game->getWeatherStrength() * distance * weatherSlope(game->getWeatherKind());
        chance = chance * (loss + 100) * 0.01f;
    }
    return std::clamp(chance, 0.0f, 100.0f);
}

float shotHitChance(CommandUnit& shooter, ICommandUnit& target, float distance) {
    return hitChanceWith(shooter, target, distance, 1.1f, 1.0f);
}

bool rollShotHit(CommandUnit& shooter, ICommandUnit& target, float distance, QZCommonLib::IRandom& random) {
    const float chance = shotHitChance(shooter, target, distance);
    // Strictly less: a roll of 54 misses at a chance of 54. A miss changes the target's count, so
    // call this once per shot.
    if (static_cast<float>(random.rangedIndex(100)) < chance) return true;
    target.evadedAttacks += 1;
    return false;
}
