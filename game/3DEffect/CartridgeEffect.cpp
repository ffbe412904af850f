/*
 * Flies one shell through a fall, a hop and a rest, and draws it by borrowing the shared model's
 * material. The constructor draws the sideways speed and the spin; update then integrates x and z
 * but works out the height in closed form from the elapsed time, first from the start point and,
 * once bounce has set a new origin, from the bounce point. The draw sees a new pose only after
 * onSnapshot has followed update.
 */
#include "game/3DEffect/CartridgeEffect.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/battle/IGameInformation.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>

using namespace QZCommonLib;

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
// Opacity lost per second at rest: 32 / 255.
constexpr float kFadeRate = 0.1254902f;

int nextRand() { return effectRandom().next(); }

// The clamp keeps a w that rounding has pushed just past 1 from turning the acos into NaN.
float arcAngle(const Quaternion& q) {
    return 2 * std::acos(std::clamp(q.w, -1.f, 1.f));
}

// The colours, power and specular switch of from (its whole record).
void copyColours(const SimpleMaterial& from, SimpleMaterial& to) {
    to = from;
}

}  // namespace

CartridgeEffect::CartridgeEffect(ICommandUnit* shooter, const WeaponSpec*, const D3DXVECTOR3& ejection,
                                 const D3DXVECTOR3& direction)
    : start(ejection), position(ejection), direction(direction), shooter(shooter) {
    normalizeSafe(&this->direction);
    velocity = -this->direction;
    // The cross product with the up axis has no y part, so the shell leaves level. The draw below,
    // -127 to 128, then gives a speed from 3 to about 5.
    vec3Cross(&velocity, velocity, D3DXVECTOR3(0, 1, 0));
    normalizeSafe(&velocity);
    velocity *= static_cast<float>((nextRand() & 255) - 127) * 0.007874016f + 4;
    // The model's first material, taken without applying it: this runs on the
    // logic thread, which never talks to the device. Its colours are copied
    // at the first draw, on the main thread, where the other shells' draws
    // write them.
    if (magazine->cartridgeModel != nullptr) modelMaterial = magazine->cartridgeModel->material(0);
    Quaternion q;
    quaternionFromArc(&q, D3DXVECTOR3(0, 0, -1), this->direction);
    // arcAngle is never negative, so the sense of the turn has to come from the sign of q.y.
    yawAngle = q.y < 0 ? arcAngle(q) : -arcAngle(q);
    vec3Cross(&tumbleAxis, D3DXVECTOR3(0, 0, -1), this->direction);
    normalizeSafe(&tumbleAxis);
    spinSpeed = (static_cast<float>(nextRand() % 600) * 0.1f + 300) * kDegreesToRadians;
}

bool CartridgeEffect::terrainHeight(float* height) const {
    // On false the height is left unwritten, so callers test the result before they read it. The
    // shooter is followed on each call, that is until the shell rests, and has to stay alive that
    // long.
    IGameInformation* game = shooter != nullptr ? shooter->getGameInformation() : nullptr;
    const HeightMap* map = game != nullptr ? game->getHeightMap() : nullptr;
    if (map == nullptr) return false;
    *height = map->getHeight(position);
    return true;
}

void CartridgeEffect::update(AutonomousObjectList&, float dt) {
    // time grows by the doubled step as well, so a fall of 1 s uses up 2 of the 10 in lifeLimit. A
    // shell without terrain never bounces and ends after 5 s.
    const float step = bounced ? dt : 2 * dt;
    time += step;
    if (!resting) position += velocity * step;
    float height = 0;
    if (!resting && !bounced) {
        fall = 0.5f * gravity * time * time;
        // Replaces whatever y the line above integrated. After 0.5 s time is 1 and the shell has
        // fallen about 4.9.
        position.y = start.y - fall;
    } else if (!resting) {
        // Compares the terrain at the new x and z with the y of the previous update, since the
        // hop's height is worked out only in the other branch.
        if (terrainHeight(&height) && height > position.y) {
            position.y = height;
            velocity = D3DXVECTOR3(0, 0, 0);
            resting = true;
            restTime = time;
            spinSpeed = 0;
        } else {
            const float t = time - bounceTime;
            // velocity.y is 0 during the hop, so hopSpeed stands in as the upward part of the
            // launch direction. The sine of its angle to the horizontal scales the lift, which
            // therefore never starts faster than hopSpeed.
            D3DXVECTOR3 n(velocity.x, hopSpeed, velocity.z);
            normalizeSafe(&n);
            Quaternion q;
            quaternionFromArc(&q, D3DXVECTOR3(n.x, 0, n.z), n);
            position.y = bouncePoint.y + std::sin(arcAngle(q)) * hopSpeed * t - 0.5f * gravity * t * t;
        }
    }
    if (!bounced && terrainHeight(&height) && height > position.y) bounce(height);
    if (resting) {
        // A full fade takes about 8 s, so lifeLimit can end it early: a shell that rests at time 4
        // still has an opacity of about 0.25 at time 10.
        alpha -= step * kFadeRate;
        if (alpha <= 0) finished = true;
    }
    spinAngle += spinSpeed * step;
    if (time >= lifeLimit) finished = true;
}

void CartridgeEffect::bounce(float height) {
    // The lift of 0.1 keeps the next update from taking level ground for the end of the hop.
    position.y = height + 0.1f;
    bouncePoint = position;
    bounceTime = time;
    D3DXVECTOR3 kick;
    for (float* axis : {&kick.x, &kick.y, &kick.z}) *axis = static_cast<float>((nextRand() & 255) - 127);
    normalizeSafe(&kick);
    kick *= static_cast<float>(nextRand() % 100) * 0.01f + 5;
    velocity = (velocity + kick) * 0.6f;
    // The kick may point up or down, but height belongs to the closed form in update, which starts
    // from bouncePoint and bounceTime.
    velocity.y = 0;
    bounced = true;
    hopSpeed = static_cast<float>(nextRand() % 300) * 0.01f + 3;
}

void CartridgeEffect::onSnapshot() {
    drawn = {position, spinAngle, alpha};
}

D3DXMATRIX CartridgeEffect::drawnMatrix() const {
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, drawn.position.x, drawn.position.y, drawn.position.z);
    // Row vectors: the alignment acts first, then the spin, then the move.
    return axisRotation(tumbleAxis, yawAngle) * axisRotation(D3DXVECTOR3(1, 1, 0), drawn.spinAngle) * move;
}

void CartridgeEffect::drawTranslucent() {
    Object3D* model = magazine->cartridgeModel.get();
    if (model == nullptr) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->loadIdentity();
    framework->applyWorldMatrix();
    framework->pushMatrix();
    framework->multMatrix(drawnMatrix());
    if (modelMaterial != nullptr) {
        // The first copy may hold another shell's opacity; setDiffuse overwrites it before use.
        // The write back is repeated at each draw because the shells share the model's material.
        if (!materialCopied) copyColours(*modelMaterial, material);
        materialCopied = true;
        material.setDiffuse(1, 1, 1, drawn.alpha);
        copyColours(material, *modelMaterial);
        modelMaterial->apply(D3DTOP_MODULATE);
    }
    model->drawAtFrame(0);
    framework->popMatrix();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
}
