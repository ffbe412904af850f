// Which glowing blades a melee weapon makes, by the name of its muzzle
// effect, and making them from the hilt's three blade points.
#pragma once

#include "game/units/IBeamCutlery.h"

#include <d3dx9math.h>

#include <memory>

enum class BladeKind { none, pinkBeamSaber, yellowBeamSaber, heatHawk, largeHeatHawk, heatSword, heatSaber, naginata };

// "SABER-PIN_FIRE" and "BEAMPICK_FIRE" a pink beam sabre, "SABER-YEL_FIRE" a
// yellow one, "SLASH-V_NOW" the heat hawk, the first, second and third of
// the unit-specific slash effects (SLASH-<code>_NOW in the registry's order
// of codes) the large heat hawk, the heat sword and the heat sabre,
// "NAGINATA-YEL_FIRE" the naginata pair; none for any other name or null.
BladeKind bladeKindOf(const char* effectName);

// The blade points of a hilt: the translations of "B_start", "B_mid" and
// "B_goal" at the model's rest; a point is null where its node is missing.
struct BladePoints {
    const D3DXVECTOR3* start;
    const D3DXVECTOR3* mid;
    const D3DXVECTOR3* goal;
};

// Replaces both blades with those of the kind. A beam needs the start and
// the goal, a heat blade or the naginata all three points; without them,
// and for none, both are left empty.
void makeBlades(BladeKind kind, const BladePoints& points, std::unique_ptr<IBeamCutlery> (&blades)[2]);
