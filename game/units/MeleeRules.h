// The numbers the melee torso states roll against: the attack bonus, the
// recovery time, weakness, the melee hit chance with its facing factor, the
// parry, shield and clash chances and the compete score of a blade lock.
#pragma once

class CommandUnit;
class ICommandUnit;

// The unit's card-effect sum (with its cards) of the attack key of its
// current weapon's card group; 0 without a weapon.
float attackBonus(CommandUnit& unit);
// base shortened by the card-effect sum b of the speed key of the unit's
// weapon group: base when b is 0, else base x 100 / (b + 100).
float recoveryTime(CommandUnit& unit, float base);
// The recovery of the unit's current weapon: recoveryTime of its stiffTime.
float weaponRecoveryTime(CommandUnit& unit);
// The current weapon's stiffTime; 0 without a weapon.
float stiffTimeOf(CommandUnit& unit);
// Hit points at most half the maximum.
bool isWeak(ICommandUnit& unit);
// |defender y - attacker y|.
float heightDifference(ICommandUnit& attacker, ICommandUnit& defender);

// 1 + 0.3 x / pi, x = |attacker's torso yaw - w| of the arc from -z to the
// horizontal direction from defender to attacker, less pi from pi up.
float facingFactor(ICommandUnit& attacker, ICommandUnit& defender);
// The per-cent chance, 0 to 100, that the attacker's blow lands at that 3D
// distance: the shot terms with 1.2 for a defender busy with another unit
// and the facing factor twice in the product.
float meleeHitChance(CommandUnit& attacker, ICommandUnit& defender, float distance);

// The defender turns the blow aside: (its bonus + 20 - attacker's) x 0.5.
float parryChance(CommandUnit& attacker, CommandUnit& defender);
// The defender takes it on its shield: (its bonus + 100 - attacker's) x 0.25.
float shieldChance(CommandUnit& attacker, CommandUnit& defender);
// The blades lock with the other's blow: (other's bonus + 30 - own) / 3.
float clashChance(CommandUnit& self, CommandUnit& other);
// The compete score of self against the opponent, won when a roll of 200
// is at most it: the opponent's weapon power / own armour x 100 + twice the
// opponent's bonus + its melee dodge and defence keys, less the same of
// self. Armour at or below 0 counts as 1, so the score stays finite.
float competeScore(CommandUnit& self, CommandUnit& opponent);
