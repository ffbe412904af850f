// Where a point of a unit's weapon stands in the world as the unit is drawn.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

class ICommandUnit;

// The origin of the point's world matrix (weapon -1: the current weapon);
// (0, 0, 0) for a null unit. Main thread.
D3DXVECTOR3 weaponPointPosition(ICommandUnit* unit, int32_t point, int32_t weapon);
