// The script's effect codes: the one place where the scenario's "EFFECT
// Create" commands and the effect viewer turn a code into its effect. The
// effect is made but not added: the caller adds it to the scenario's list.
#pragma once

#include <d3dx9math.h>

#include <vector>

class ICommandUnit;
namespace QZCommonLib {
class AutonomousObject;
}

// What an effect code on a unit needs from the scenario.
struct ItemEffectSubject {
    ICommandUnit* unit = nullptr;
    // Code 3: the unit and the other units of its selection.
    std::vector<ICommandUnit*> group;
    // Code 4: boostLevel (the item's speed sums); code 10: spiritValue.
    float boostLevel = 0;
    float spiritValue = 0;
};

// A quarter of the sum of the card's float parameters 36 to 39.
float boostLevelOf(float speedParameterSum);
// 0.02 x the card's special-process value, limited to 0..100.
float indomitableValueOf(float specialProcessValue);

// The effect of a code on a unit: 0 the unit explosion, 1 and 18 hit-point
// recovery, 2 the missile blast (no shooter, no struck unit, straight up at
// the unit's place), 3 the squad bond, 4 boost, 6 spare parts, 7 leader repair, 8 aid,
// 10 indomitable spirit, 11 counter, 12 decoy, 13 stun grenade, 14
// restoration, 15 regeneration, 16 secure supply line, 17 hawkeye, 19
// gradual recovery, 20 snipe. Null for any other code and for a code that
// needs a unit given none.
QZCommonLib::AutonomousObject* createItemEffectOnUnit(int code, const ItemEffectSubject& subject);
// The effect of a code at a point: 0 the unit explosion, 2 the missile blast,
// 5 cease-fire, 9 evacuation signal; null for any other.
QZCommonLib::AutonomousObject* createItemEffectAtPoint(int code, const D3DXVECTOR3& point);
