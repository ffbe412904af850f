/*
 * Takes the translation row of the point's drawn world matrix as its position.
 */
#include "game/3DEffect/WeaponPoint.h"

#include "game/units/ICommandUnit.h"

D3DXVECTOR3 weaponPointPosition(ICommandUnit* unit, int32_t point, int32_t weapon) {
    if (unit == nullptr) return {0, 0, 0};
    D3DXMATRIX m;
    unit->getDrawnWorldMatrix(&m, point, weapon);
    return {m._41, m._42, m._43};
}
