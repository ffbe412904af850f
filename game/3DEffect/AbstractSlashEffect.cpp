/*
 * Derives the strike's geometry once, at construction, from the positions of the two units, so
 * later movement of either does not turn the axis.
 */
#include "game/3DEffect/AbstractSlashEffect.h"

#include "game/3DEffect/BillboardFacing.h"
#include "game/units/ICommandUnit.h"

D3DXVECTOR3 slashUnit(const D3DXVECTOR3& v) {
    const float length = D3DXVec3Length(&v);
    // A near-zero vector comes back unchanged instead of being divided by its length; (0, 3, 4)
    // becomes (0, 0.6, 0.8).
    return length <= 1e-6f ? v : v / length;
}

AbstractSlashEffect::AbstractSlashEffect(const SlashContext& context) : context(context) {
    if (context.struck != nullptr) anchor = context.struck->position;
    // Needs anchor set first.
    if (context.striker != nullptr) strikeAxis = slashUnit(context.striker->position - anchor);
}

D3DXVECTOR3 AbstractSlashEffect::turnedAboutStrike(const D3DXVECTOR3& v, float degrees) const {
    const D3DXMATRIX turn = axisRotation(strikeAxis, D3DXToRadian(degrees));
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &turn);
    return out;
}

D3DXVECTOR3 AbstractSlashEffect::backwards() const { return slashUnit(context.pathStart - context.pathEnd); }
