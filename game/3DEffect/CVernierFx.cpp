/*
 * Shapes, sprays and draws the thruster flames of one unit. On the logic thread update() eases the
 * length and radius of three layers toward targets set by the thrust mode, publishes them and adds
 * fire sprites to the object list. On the main thread drawTranslucent() places the nozzles from
 * the unit's drawn pose, publishes them for the spray, and rebuilds the fans for each nozzle.
 * shareLock_ guards the two published copies, so each thread works from what the other last left
 * there.
 */
#include "game/3DEffect/CVernierFx.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/textures/Texture.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/CParticleSystem.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/VernierArt.h"
#include "game/3DEffect/WhiteMaterial.h"
#include "game/units/ICommandUnit.h"
#include "game/units/ThrusterModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace QZCommonLib;

namespace {

// Rim point 11 stands at 396 degrees, the angle of point 1, which closes the circle with 10
// triangles.
constexpr int kFanVertices = 12;  // the centre and 11 rim points
constexpr float kRimStep = 0.62831855f;  // 36 degrees
constexpr float kAxisTilt = 1.3962634f;  // 80 degrees about x: down and slightly back
constexpr float kMinSprayLength = 0.1f;

// How each layer is laid out: fans, the distance step per fan as a share of
// the layer's length, and the centre and rim colours.
struct LayerLayout {
    int fans;
    float step;
    D3DCOLOR centre, rim;
};
// Indexed by kCore, kGlow and kTip, like the buffers and shape arrays. fans times step tells how
// far a layer reaches: all of its length for the core, 0.95 for the glow, a fifth for the tip. The
// rims have alpha 0, so each fan fades out toward its edge.
constexpr LayerLayout kLayouts[3] = {
    {10, 0.1f, 0xFFFFFFFF, 0x00FFFFFF},
    {20, 0.0475f, 0x2488CCFF, 0x004488FF},
    {3, 0.06666667f, 0x16FFFFCC, 0x00FFFFCC},
};

// The shape targets of thrust mode 1 by the time since it was last set.
struct ModeShape {
    float rate, lengths[3], radii[3];
};
constexpr ModeShape kWindUp = {20, {4, 3.5f, 3}, {3, 3, 3.5f}};
constexpr ModeShape kBurst = {20, {30, 35, 30}, {1, 2.5f, 4}};
constexpr ModeShape kSustain = {2, {15, 20, 15}, {1.7f, 1.7f, 2}};

int nextRand() { return effectRandom().next(); }
// 0 to 0.18 in steps of 0.02 for a non-negative random number.
float jitter() { return static_cast<float>(nextRand() % 10) * 0.02f; }

// v one step of dt toward t at rate: down by its distance, up by the target.
float approach(float v, float t, float dt, float rate) {
    // Falling slows as it nears the target: from 30 toward 15 at rate 2 and dt 0.1 it gives 27,
    // then 24.6. Rising is linear and takes 1 / rate seconds from 0 whatever the target: toward 30
    // at rate 20 and dt 0.01 it adds 6 a step. max and min stop a long step from passing the
    // target.
    if (v >= t) return std::max(v - (v - t) * dt * rate, t);
    return std::min(v + dt * t * rate, t);
}

// Fan r's radius of a layer of base radius R.
float fanRadius(int layer, int r, float R) {
    // The core keeps R for four fans, swells to 1.2 R and narrows to 0.2 R at the tenth. The glow
    // widens from 2 R to 3 R at fan 10 and comes back to 2.1 R. The tip opens 1.5 R, 3 R, 4.5 R.
    switch (layer) {
    case CVernierFx::kCore: return r < 4 ? R : (2 - 0.2f * static_cast<float>(r)) * R;
    case CVernierFx::kGlow:
        return (r < 10 ? static_cast<float>(r) * 0.1f + 2 : static_cast<float>(20 - r) * 0.1f + 2) * R;
    default: return static_cast<float>(r + 1) * R * 1.5f;
    }
}

void release(IDirect3DVertexBuffer9*& buffer) {
    if (buffer != nullptr) buffer->Release();
    buffer = nullptr;
}

}  // namespace

CVernierFx::CVernierFx(ICommandUnit* unit, ThrusterModel* model) : unit(unit), model(model) {}

CVernierFx::~CVernierFx() { onLostDevice(); }

void CVernierFx::onLostDevice() {
    release(coreBuffer);
    release(glowBuffer);
    release(tipBuffer);
}

// Setting the same mode again restarts its clock too, so a repeated mode 1 goes through the
// wind-up and burst once more.
void CVernierFx::setThrustMode(int32_t mode) {
    thrustMode = mode;
    modeTime_ = 0;
}

// ---------------------------------------------------------------- logic thread

void CVernierFx::setTargets() {
    const ModeShape* shape = nullptr;
    if (thrustMode == 0) {
        shapeRate = 2;
        std::fill(std::begin(lengthTargets), std::end(lengthTargets), 0.f);
        std::fill(std::begin(radiusTargets), std::end(radiusTargets), 0.f);
        return;
    }
    // Any other mode keeps the previous targets and rate, and the flame goes on easing toward
    // them.
    if (thrustMode != 1) return;
    // Wind-up for the first 0.1 s, burst until 0.3 s, then the sustained flame.
    shape = modeTime_ < 0.1f ? &kWindUp : modeTime_ < 0.3f ? &kBurst : &kSustain;
    shapeRate = shape->rate;
    std::copy(std::begin(shape->lengths), std::end(shape->lengths), lengthTargets);
    std::copy(std::begin(shape->radii), std::end(shape->radii), radiusTargets);
}

void CVernierFx::update(AutonomousObjectList& list, float dt) {
    // Asks the model again at each update until it reports a thruster; after that the count stays.
    // The clamp keeps it within the nozzle arrays.
    if (nozzleCount_.load() == 0 && model != nullptr)
        nozzleCount_.store(std::clamp(model->getThrusterCount(), 0, kMaxNozzles));
    // modeTime_ stands still as well, so the wind-up is not used up before there is a nozzle to
    // show it.
    if (nozzleCount_.load() == 0) return;
    setTargets();
    for (int i = 0; i < 3; ++i) {
        lengths[i] = approach(lengths[i], lengthTargets[i], dt, shapeRate);
        radii[i] = approach(radii[i], radiusTargets[i], dt, shapeRate);
    }
    {
        std::lock_guard<std::mutex> hold(shareLock_);
        std::copy(std::begin(lengths), std::end(lengths), sharedShape_.lengths);
        std::copy(std::begin(radii), std::end(radii), sharedShape_.radii);
    }
    // Goes by the eased length and not by the mode, so sprites keep coming while the flame dies
    // down: from 15 at rate 2 that takes about 2.5 s.
    if (lengths[kCore] > kMinSprayLength) spraySprites(list);
    modeTime_ += dt;
}

void CVernierFx::spraySprites(AutonomousObjectList& list) {
    std::array<Nozzle, kMaxNozzles> nozzles;
    {
        // Copied out so that the lock is not held while particles are created and added.
        std::lock_guard<std::mutex> hold(shareLock_);
        nozzles = sharedNozzles_;
    }
    const int sprites = modeTime_ >= burstTime ? 5 : 2;
    for (int i = 0; i < nozzleCount_.load(); ++i) {
        const Nozzle& nozzle = nozzles[static_cast<size_t>(i)];
        // A nozzle has no position until the first draw has placed it.
        if (!nozzle.placed) continue;
        D3DXVECTOR3 out = nozzle.direction;
        normalizeSafe(&out);
        for (int n = 0; n < sprites; ++n) {
            // One offset serves all three axes, so the velocities scatter along a single diagonal
            // around the outward direction.
            const float j = static_cast<float>(nextRand() % 10 - 5) * 0.5f;
            const D3DXVECTOR3 velocity = out * 0.5f + D3DXVECTOR3(j, j, j);
            list.add(new CParticleSystem(1, nozzle.position, velocity, 0.1f, 1.5f, 120, true));
        }
    }
}

// ---------------------------------------------------------------- main thread

void CVernierFx::placeNozzles() {
    // unit is read even when the count is 0 and must not be null; model is touched only once
    // update() has found thrusters through it.
    const int count = nozzleCount_.load();
    D3DXMATRIX heading, place;
    D3DXMatrixRotationY(&heading, unit->drawnHeading);
    D3DXMatrixTranslation(&place, unit->drawnPosition.x, unit->drawnPosition.y, unit->drawnPosition.z);
    for (int a = 0; a < count; ++a) {
        D3DXMATRIX thruster;
        model->getThrusterMatrix(&thruster, unit, a);
        // Row vectors apply the left matrix first: the thruster within the unit, then the unit's
        // heading, then its position. The fourth row of the product is the nozzle's place in the
        // world.
        const D3DXMATRIX world = thruster * heading * place;
        Nozzle& nozzle = drawnNozzles_[static_cast<size_t>(a)];
        nozzle.position = D3DXVECTOR3(world._41, world._42, world._43);
        nozzle.direction = D3DXVECTOR3(0, -1, 0);
        nozzle.placed = true;
    }
    // drawnNozzles_ is used on this thread alone, so only the copy for the spray needs the lock.
    std::lock_guard<std::mutex> hold(shareLock_);
    sharedNozzles_ = drawnNozzles_;
}

bool CVernierFx::makeBuffers() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    IDirect3DVertexBuffer9** buffers[3] = {&coreBuffer, &glowBuffer, &tipBuffer};
    for (int layer = 0; layer < 3; ++layer) {
        // Buffers that exist are kept, so after a failure the next draw tries only the missing
        // ones. Each holds the fans of a single nozzle.
        if (*buffers[layer] != nullptr) continue;
        const auto bytes = static_cast<UINT>(kLayouts[layer].fans * kFanVertices * sizeof(BillboardVertex));
        if (device->CreateVertexBuffer(bytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kBillboardFvf, D3DPOOL_DEFAULT,
                                       buffers[layer], nullptr) != D3D_OK) {
            *buffers[layer] = nullptr;
            return false;
        }
    }
    return true;
}

void CVernierFx::drawTranslucent() {
    placeNozzles();
    const int count = nozzleCount_.load();
    if (count == 0) return;
    // The second flame picture belongs to the flames' art but is never drawn.
    VernierArt::flameGlow(1);
    Shape shape;
    {
        std::lock_guard<std::mutex> hold(shareLock_);
        shape = sharedShape_;
    }
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // The nozzles take turns with the same three buffers. If one cannot be made nothing is drawn,
    // but the states below are still put back.
    if (makeBuffers())
        for (int a = 0; a < count; ++a)
            drawNozzle(drawnNozzles_[static_cast<size_t>(a)].position, shape, unit->drawnHeading);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
}

void CVernierFx::drawNozzle(const D3DXVECTOR3& nozzle, const Shape& shape, float heading) {
    // The flame axis: (0, 0, 1) tilted 80 degrees about x, turned by the
    // heading, made unit (null while the core has no length).
    D3DXMATRIX tilt, turn;
    D3DXMatrixRotationX(&tilt, kAxisTilt);
    D3DXMatrixRotationY(&turn, heading);
    const D3DXMATRIX axisTurn = tilt * turn;
    D3DXVECTOR3 axis;
    const D3DXVECTOR3 forward(0, 0, 1);
    D3DXVec3TransformNormal(&axis, &forward, &axisTurn);
    axis *= shape.lengths[kCore];
    normalizeSafe(&axis);
    Quaternion q;
    // Turns +y onto the flame axis, so that circles built in the xz plane stand across the flame.
    quaternionFromArc(&q, D3DXVECTOR3(0, 1, 0), axis);

    IDirect3DVertexBuffer9* buffers[3] = {coreBuffer, glowBuffer, tipBuffer};
    // Sized for the glow, the layer with the most fans; a layer with more than 20 would overrun
    // it.
    BillboardVertex fans[20 * kFanVertices];
    for (int layer = 0; layer < 3; ++layer) {
        const LayerLayout& layout = kLayouts[layer];
        for (int r = 0; r < layout.fans; ++r) {
            BillboardVertex* fan = &fans[r * kFanVertices];
            // A core of length 30 has its rims at 3, 6 and so on up to 30.
            const float d = static_cast<float>(r + 1) * shape.lengths[layer] * layout.step;
            const float radius = fanRadius(layer, r, shape.radii[layer]);
            // All fans of a layer share the nozzle as their centre, which makes them cones nested
            // in one another.
            fan[0] = {nozzle.x, nozzle.y, nozzle.z, layout.centre, layer == kGlow ? 0.5f : 0, 0};
            const float fanJitter = layer == kTip ? 0 : jitter();
            for (int k = 1; k < kFanVertices; ++k) {
                const float w = static_cast<float>(k) * kRimStep;
                D3DXVECTOR3 rim;
                quaternionRotate(q, &rim, D3DXVECTOR3(radius * std::sin(w), 0, radius * std::cos(w)));
                // Core and glow shift a whole rim by one offset, which keeps it round. The tip
                // draws a new one per point, so its edge is ragged and its ends need not meet.
                const float j = layer == kTip ? jitter() : fanJitter;
                const D3DXVECTOR3 p = nozzle + axis * d + rim + D3DXVECTOR3(j, j, j);
                // u alternates 0 and 1 around the rim, so neighbouring triangles show the picture
                // mirrored and join without a seam.
                const float u = layer == kGlow ? (k % 2 == 1 ? 0.f : 1.f) : 0;
                fan[k] = {p.x, p.y, p.z, layout.rim, u, layer == kGlow ? 1.f : 0};
            }
        }
        const auto bytes = static_cast<UINT>(layout.fans * kFanVertices * sizeof(BillboardVertex));
        void* data = nullptr;
        // Leaving here skips this nozzle's drawing altogether, and it happens before pushMatrix(),
        // so the matrix stack stays balanced.
        if (buffers[layer]->Lock(0, bytes, &data, D3DLOCK_DISCARD) != D3D_OK) return;
        std::memcpy(data, fans, bytes);
        buffers[layer]->Unlock();
    }

    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    applyWhiteMaterial();
    framework->pushMatrix();
    framework->loadIdentity();
    framework->applyWorldMatrix();
    device->SetFVF(kBillboardFvf);
    auto drawLayer = [&](int layer) {
        device->SetStreamSource(0, buffers[layer], 0, sizeof(BillboardVertex));
        // Each fan needs its own call, because a triangle fan cannot be restarted within one draw;
        // fan 1 starts at vertex 12.
        for (int r = 0; r < kLayouts[layer].fans; ++r)
            device->DrawPrimitive(D3DPT_TRIANGLEFAN, static_cast<UINT>(r * kFanVertices), kFanVertices - 2);
    };
    drawLayer(kCore);
    // The glow adds its light, with the first flame picture; without the
    // picture it is left out.
    if (const Texture* glow = VernierArt::flameGlow(0)) {
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        glow->apply(D3DTOP_MODULATE);
        drawLayer(kGlow);
        // Undoes what the glow changed, so the tip blends like the core and without the flame
        // picture.
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        applyWhiteMaterial();
    }
    drawLayer(kTip);
    device->SetStreamSource(0, nullptr, 0, 0);
    framework->popMatrix();
}
