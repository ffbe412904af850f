/*
 * Builds two flash quads at each snapshot and draws them additively until the timer reaches
 * lifetime. Both builders take the same direction from the eye to the muzzle. The strip is built
 * in world coordinates and drawn under an identity matrix, while the square is built round zero,
 * then turned to the viewer and moved to tip at the draw.
 */
#include "game/3DEffect/MuzzleEffect.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/AdditiveDraw.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"

#include <algorithm>
#include <cmath>

using namespace QZCommonLib;

namespace {

constexpr float kRadiansToDegrees = 180 / D3DX_PI;

int nextRand() { return effectRandom().next(); }

// A value in [-1, 1] from the low byte of a draw.
float flicker() { return static_cast<float>((nextRand() & 255) - 127) * 0.007874016f; }

// The angle of a rotation quaternion in degrees (w clamped against rounding).
float arcDegrees(const Quaternion& q) {
    return 2 * std::acos(std::clamp(q.w, -1.f, 1.f)) * kRadiansToDegrees;
}

}  // namespace

MuzzleEffect::MuzzleEffect(ICommandUnit*, const WeaponSpec*, const D3DXVECTOR3& position,
                           const D3DXVECTOR3& direction, float lifetime)
    : position(position), tip(position + 2 * direction), direction(direction), lifetime(lifetime) {
    // The colours are set once; the snapshots rewrite only positions and picture coordinates.
    for (BillboardVertex* quad : {sideQuad, frontQuad}) setQuadColour(quad, 0xFFFFFFFF);
}

void MuzzleEffect::update(AutonomousObjectList&, float dt) {
    timer += dt;
    if (timer >= lifetime) finished = true;
}

void MuzzleEffect::onSnapshot() {
    const D3DXVECTOR3 toMuzzle = directionFromEye(position);
    buildSideFlash(toMuzzle);
    buildFrontFlash(toMuzzle);
}

void MuzzleEffect::buildSideFlash(const D3DXVECTOR3& toMuzzle) {
    // flicker gives -1 to about 1.008, so w runs from 5 to about 7 and l from 16 to about 18.
    const float w = flicker() + halfWidth;
    const float l = flicker() + length;
    const D3DXVECTOR3 end = position + l * direction;
    D3DXVECTOR3 along = end - position;
    normalizeSafe(&along);
    // Not normalised: the strip narrows as the barrel turns toward the eye.
    D3DXVECTOR3 side;
    vec3Cross(&side, along, toMuzzle);
    setVertexPosition(sideQuad[0], end - side * w);
    setVertexPosition(sideQuad[1], end + side * w);
    setVertexPosition(sideQuad[2], position - side * w);
    setVertexPosition(sideQuad[3], position + side * w);
    // About one draw in three shows the picture as it is, the others mirrored across the strip's
    // width.
    if (nextRand() % 3 == 0)
        setQuadUvs(sideQuad, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    else
        setQuadUvs(sideQuad, {{1, 0}, {0, 0}, {1, 1}, {0, 1}});
}

void MuzzleEffect::buildFrontFlash(const D3DXVECTOR3& toMuzzle) {
    Quaternion q;
    quaternionFromArc(&q, direction, toMuzzle);
    const float a = arcDegrees(q);
    // Largest when looking along the barrel: 0 or 180 degrees give k = 1, 45 gives 0.5 and so a
    // size of about 3, and 90 gives 0, which leaves just the flicker.
    const float k = a < 90 ? 1 - a / 90 : (a - 90) / 90;
    frontSize = flicker() + k * halfWidth;
    const float h = frontSize / 2;
    setVertexPosition(frontQuad[0], {-h, h, 0});
    setVertexPosition(frontQuad[1], {h, h, 0});
    setVertexPosition(frontQuad[2], {-h, -h, 0});
    setVertexPosition(frontQuad[3], {h, -h, 0});
    // One draw serves both tests and the test for 3 comes first: 15 takes the first layout, 10 the
    // second and 7 the third.
    const int n = nextRand();
    if (n % 3 == 0)
        setQuadUvs(frontQuad, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    else if (n % 5 == 0)
        setQuadUvs(frontQuad, {{0, 1}, {0, 0}, {1, 1}, {1, 0}});
    else
        setQuadUvs(frontQuad, {{1, 0}, {1, 1}, {0, 0}, {0, 1}});
}

void MuzzleEffect::drawTranslucent() {
    Material* sideMaterial = magazine->fireTextures.at(1);
    Material* frontMaterial = magazine->fireTextures.at(0);
    // Tested before any device state is changed, so this return has nothing to restore.
    if (sideMaterial == nullptr || frontMaterial == nullptr) return;
    tip = position + 2 * direction;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    beginAdditiveDraw(true);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    framework->loadIdentity();
    framework->applyWorldMatrix();

    sideMaterial->apply(D3DTOP_MODULATE2X);
    device->SetFVF(kBillboardFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, sideQuad, sizeof(BillboardVertex));

    frontMaterial->apply(D3DTOP_MODULATE2X);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, tip.x, tip.y, tip.z);
    // D3DX multiplies row vectors, so the square turns about its own centre first and is then
    // moved; the other order would swing it round the world origin.
    framework->setWorldMatrix(facingRotation(D3DXVECTOR3(0, 0, -1), towardsViewer()) * move);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, frontQuad, sizeof(BillboardVertex));

    framework->popMatrix();
    endAdditiveDraw(true);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}
