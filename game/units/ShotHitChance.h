// Whether a shot will hit: the per-cent chance from the shooter's weapon and
// pilot, the target's evasion and pilot, the range, the cards of both and
// the weather, and the roll against it. The firing state rolls it for every
// bullet before it is fired; the bullet of a miss tests no unit.
#pragma once

#include <cstdint>

namespace QZCommonLib {
class IRandom;
}
class CommandUnit;
class ICommandUnit;

// The hit and dodge keys of a weapon's card group: melee (12, 15) for group
// 1, artillery (14, 17) for group 2, shooting (13, 16) for the others.
int hitKeyOf(int32_t cardGroup);
int dodgeKeyOf(int32_t cardGroup);

// The chance in per cent, 0 to 100, that a shot of the shooter's current
// weapon hits target at that 3D distance; 0 without a current weapon.
float shotHitChance(CommandUnit& shooter, ICommandUnit& target, float distance);
// The same chance with the factor of a target busy with another unit and a
// further factor of the product before it is clamped to 5..95 (the melee
// chance uses its own of both).
float hitChanceWith(CommandUnit& shooter, ICommandUnit& target, float distance, float busyFactor, float extraFactor);
// Rolls the chance with random: true when the whole per cent drawn (0 to 99)
// is below it, so a chance of 100 always hits. A miss counts as an attack
// the target evaded.
bool rollShotHit(CommandUnit& shooter, ICommandUnit& target, float distance, QZCommonLib::IRandom& random);
