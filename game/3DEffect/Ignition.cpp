/*
 * Emits a fixed set of particles once, in the constructor, then moves, fades and draws them as
 * quads turned to the viewer. update changes the particles and the clock; onSnapshot turns them
 * into vertices_ and placed_, steps the picture sheet and decides when the burst is finished; draw
 * and drawTranslucent share drawBurst, and the translucent parameter lets just one of them
 * through. Nothing shows before the first snapshot, because placed_ is still empty.
 */
#include "game/3DEffect/Ignition.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/ColourByte.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"

#include <algorithm>
#include <utility>

using namespace QZCommonLib;

namespace {

constexpr int32_t kSheetSide = 4;
constexpr int32_t kMaxSheetCells = kSheetSide * kSheetSide;
constexpr float kDegreesToRadians = D3DX_PI / 180;

// All draws of a burst come through here, so a new or moved draw shifts the values drawn after it.
int nextRand() { return effectRandom().next(); }

// A whole number from 0 up to below range; a range below 1 gives 0.
int below(float range) { return nextRand() % std::max(1, static_cast<int>(range)); }

// Three draws of (rand() & 4095) - 2048, made unit.
D3DXVECTOR3 randomDirection() {
    D3DXVECTOR3 r;
    for (float* axis : {&r.x, &r.y, &r.z}) *axis = static_cast<float>((nextRand() & 4095) - 2048);
    normalizeSafe(&r);
    return r;
}

float atLeastOne(float value) { return std::max(value, 1.f); }

// The render states each bit of renderFlags sets before the draw.
struct FlagStates {
    uint32_t bit;
    std::pair<D3DRENDERSTATETYPE, DWORD> states[2];
};
// The entries are applied in this order, so the later bit of a pair wins: flags 3 end with z
// writing off, flags 12 with additive blending. Flags 10 test z without writing and blend
// additively.
const FlagStates kFlagStates[] = {
    {1, {{D3DRS_ZENABLE, TRUE}, {D3DRS_ZWRITEENABLE, TRUE}}},
    {2, {{D3DRS_ZENABLE, TRUE}, {D3DRS_ZWRITEENABLE, FALSE}}},
    {4, {{D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}}},
    {8, {{D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_ONE}}},
};

constexpr float kWhite[4] = {1, 1, 1, 1};

// The material's colours set to colour (red, green, blue, alpha), then
// applied with MODULATE.
void applyTinted(Material& material, const float* colour) {
    // The setters write into the material itself, which the burst does not own, so an untinted
    // burst sets white rather than inherit what an earlier user left.
    material.setDiffuse(colour[0], colour[1], colour[2], colour[3]);
    material.setAmbient(colour[0], colour[1], colour[2], colour[3]);
    material.setEmissive(colour[0], colour[1], colour[2], colour[3]);
    material.apply(D3DTOP_MODULATE);
}

}  // namespace

// IgnitionParam has no initialisers, so a field added to it needs its start value here. Used
// unchanged, the result is a burst of no particles that finishes at its first snapshot.
void IgnitionParam::setDefaults() {
    speedMin = 0;
    alphaMin = 0;
    fadeMin = 0;
    startSize = 0;
    growMin = 0;
    renderFlags = 0;
    count = 0;
    coloured = false;
    std::fill(std::begin(colour), std::end(colour), 1.f);
    timed = false;
    duration = 0;
    damping = 1;
    growthBrake = 1;
    growRange = 1;
    speedRange = 1;
    alphaRange = 1;
    fadeRange = 1;
    useMaterial = false;
    material = nullptr;
    randomMaterial = false;
    std::fill(std::begin(materials), std::end(materials), nullptr);
    spread = false;
    spreadRadius = 1;
    spin = false;
    spinMin = 1;
    spinRange = 1;
    spinRateRange = 1;
    sheet = false;
    sheetCells = 16;
    fixedFrameTime = false;
    frameTime = 0.1f;
    gravity = false;
    gravityAcceleration = 9.8f;
    translucent = 1;
}

// ---------------------------------------------------------------- emission

Ignition::Ignition(const IgnitionParam& param, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int mode)
    : param_(param), mode_(mode), origin_(origin), direction_(direction) {
    normalizeSafe(&direction_);
    vertices_.assign(static_cast<size_t>(param_.count) * 4, BillboardVertex{});
    particles_.assign(param_.count, IgnitionParticle{});
    // Ranges are raised before emit draws from them; a speedRange of 0 would make its remainder a
    // division by zero. With growthBrake at 1 or more, positive growth is used up within about a
    // second.
    param_.growthBrake = atLeastOne(param_.growthBrake);
    param_.growRange = atLeastOne(param_.growRange);
    param_.alphaRange = atLeastOne(param_.alphaRange);
    param_.fadeRange = atLeastOne(param_.fadeRange);
    param_.speedRange = std::max(param_.speedRange, 1);
    emit(origin);
    // The sheet is spread over the whole duration: 2 s and 16 cells give 0.125 s per cell. A cell
    // count outside 1..16 keeps the frameTime given, so the division never meets zero.
    if (param_.sheet && param_.sheetCells >= 1 && param_.sheetCells <= kMaxSheetCells && !param_.fixedFrameTime)
        param_.frameTime = param_.duration / static_cast<float>(param_.sheetCells);
}

Ignition::~Ignition() = default;

void Ignition::emit(const D3DXVECTOR3& origin) {
    const D3DXVECTOR3& d = direction_;
    const size_t n = particles_.size();
    for (size_t i = 0; i < n; ++i) {
        IgnitionParticle& p = particles_[i];
        const D3DXVECTOR3 r = mode_ == kRing ? D3DXVECTOR3(0, 0, 0) : randomDirection();
        const auto s = param_.speedMin + static_cast<float>(nextRand() % param_.speedRange);
        switch (mode_) {
        case kWideConeBack: p.velocity = (r * 0.4f - d * 0.6f) * s; break;
        case kNarrowConeBack:
        case 3: p.velocity = (r * 0.1f - d * 0.9f) * s; break;
        case kAllAround: p.velocity = r * s; break;
        case kWideConeAhead:
        case 6: p.velocity = (r * 0.5f + d * 0.5f) * s; break;
        case kRing: {
            // (d.y, -d.x, 0) is d x z, nothing for a direction along z: the
            // ring then lies about d x up.
            D3DXVECTOR3 base(d.y, -d.x, 0);
            // For d = (0, 0, 1) base is zero, and the cross product gives (-1, 0, 0) instead.
            if (vec3Dot(base, base) <= kMinNormalizeLength * kMinNormalizeLength)
                vec3Cross(&base, d, D3DXVECTOR3(0, 1, 0));
            Quaternion turn;
            quaternionFromAxisAngle(&turn, static_cast<float>(i) / static_cast<float>(n) * 2 * D3DX_PI, d);
            quaternionRotate(turn, &p.velocity, base);
            p.velocity *= s;
            break;
        }
        default: p.velocity = D3DXVECTOR3(0, 0, 0); break;
        }
        p.startVelocity = p.velocity;
    }
    if (param_.spin) {
        for (IgnitionParticle& p : particles_) {
            // spinMin 10 and a draw k of 30 give 40, -20, 20 or -40 degrees: the second step can
            // carry the angle past zero.
            const float first = nextRand() % 2 == 0 ? param_.spinMin : -param_.spinMin;
            const bool addSecond = nextRand() % 2 == 0;
            const auto k = static_cast<float>(below(param_.spinRange));
            p.spinAngle = addSecond ? first + k : first - k;
            const auto rate = static_cast<float>(below(param_.spinRateRange));
            p.spinRate = p.spinAngle < 0 ? rate : -rate;
        }
    }
    for (IgnitionParticle& p : particles_) {
        p.position = origin;
        if (param_.spread) {
            // spreadRadius 150 gives 1.5 units. Each axis is drawn on its own from -2047 to 2048,
            // so the start places fill a cube, not a ball.
            const float radius = static_cast<float>(param_.spreadRadius) * 0.01f;
            for (float* axis : {&p.position.x, &p.position.y, &p.position.z})
                *axis += static_cast<float>((nextRand() & 4095) - 2047) * radius / 2047.f;
        }
        p.startPosition = p.position;
        p.size = param_.startSize;
        p.growth = p.startGrowth = param_.growMin + static_cast<float>(below(param_.growRange));
        p.alpha = p.startAlpha = param_.alphaMin + static_cast<float>(below(param_.alphaRange));
        p.fade = param_.fadeMin + static_cast<float>(below(param_.fadeRange));
        p.alive = true;
    }
    // A null slot can be picked too; drawBurst then draws that particle with the picture applied
    // last.
    if (param_.randomMaterial)
        for (IgnitionParticle& p : particles_) p.material = param_.materials[nextRand() % 3];
}

// ---------------------------------------------------------------- logic thread

void Ignition::update(AutonomousObjectList&, float dt) {
    clock_ += dt;
    if (finished_) return;
    for (IgnitionParticle& p : particles_) {
        p.velocity -= p.velocity * (param_.damping * dt);
        // Tested before this update's fade, so a particle whose alpha reaches 0 now is marked dead
        // in the next update. A visible particle with a fade of 0 never dies, so its burst ends
        // only if timed.
        if (p.alpha <= 0) p.alive = false;
        // A start growth of 10 with brake 2 loses 20 per second and is gone after 0.5 s. The step
        // that crosses zero may leave the rate slightly negative.
        if (p.growth > 0) p.growth -= dt * p.startGrowth * param_.growthBrake;
        p.position += p.velocity * dt;
        // The height is worked out anew from the start height and the clock, replacing the y just
        // added; x and z stay stepwise. Velocity 5, acceleration 9.8 and clock 1 give 5 - 4.9 =
        // 0.1 above the start.
        if (param_.gravity)
            p.position.y = p.startPosition.y + p.velocity.y * clock_ -
                           0.5f * param_.gravityAcceleration * clock_ * clock_;
        p.alpha -= dt * p.fade;
        p.size += dt * p.growth;
        if (param_.spin && p.spinAngle <= -0.1f && p.spinRate >= 0.1f) p.spinAngle += dt * p.spinRate;
    }
}

// ---------------------------------------------------------------- main thread

void Ignition::setNextCell() {
    // All quads get the same cell, and a row is played to its end first: the sixth call finds
    // column 1, row 1 and starts at (0.25, 0.25).
    const float c = static_cast<float>(column_) * cellStep_, r = static_cast<float>(row_) * cellStep_;
    for (size_t i = 0; i < particles_.size(); ++i)
        setQuadUvs(&vertices_[i * 4], {{c, r}, {c, r + cellStep_}, {c + cellStep_, r}, {c + cellStep_, r + cellStep_}});
    ++cellsShown_;
    if (++column_ == kSheetSide) {
        column_ = 0;
        ++row_;
    }
}

void Ignition::onSnapshot() {
    if (std::none_of(particles_.begin(), particles_.end(), [](const IgnitionParticle& p) { return p.alive; }))
        finished_ = true;
    if (param_.sheet) {
        // At most one cell per snapshot, so a slow frame delays the sheet and skips no picture.
        // With frameTime 0.1, three cells shown and the clock at 0.35, 0.3 < 0.35 brings the
        // fourth. The last cell stays on.
        if (static_cast<float>(cellsShown_) * param_.frameTime < clock_ && cellsShown_ < param_.sheetCells)
            setNextCell();
    }
    const uint32_t rgb = param_.coloured ? (colourByte(param_.colour[0]) << 16 | colourByte(param_.colour[1]) << 8 |
                                            colourByte(param_.colour[2]))
                                         : 0xFFFFFFu;
    placed_.resize(particles_.size());
    for (size_t i = 0; i < particles_.size(); ++i) {
        const IgnitionParticle& p = particles_[i];
        BillboardVertex* q = &vertices_[i * 4];
        const float h = p.size / 2;
        setVertexPosition(q[0], {-h, h, 0});
        setVertexPosition(q[1], {h, h, 0});
        setVertexPosition(q[2], {-h, -h, 0});
        setVertexPosition(q[3], {h, -h, 0});
        // A sheet's UVs must last from one cell change to the next, so they are not overwritten
        // here.
        if (!param_.sheet) setQuadUvs(q, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        setQuadColour(q, colourByte(p.alpha / 255) << 24 | rgb);
        placed_[i] = {p.position, p.spinAngle, p.material};
    }
    if (param_.timed && clock_ >= param_.duration) finished_ = true;
}

void Ignition::draw() {
    if (param_.translucent == 0) drawBurst();
}

void Ignition::drawTranslucent() {
    if (param_.translucent != 0) drawBurst();
}

void Ignition::drawBurst() {
    if (finished_) return;
    Material* material =
        param_.useMaterial && param_.material != nullptr ? param_.material : magazine->smokeTextures.at(0);
    if (material == nullptr) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    for (const FlagStates& flag : kFlagStates) {
        if ((param_.renderFlags & flag.bit) == 0) continue;
        for (const auto& [state, value] : flag.states) device->SetRenderState(state, value);
    }
    applyTinted(*material, param_.coloured ? param_.colour : kWhite);

    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->loadIdentity();
    framework->applyWorldMatrix();
    framework->pushMatrix();
    device->SetFVF(kBillboardFvf);
    const D3DXVECTOR3 viewer = towardsViewer();
    const D3DXMATRIX facing = facingRotation(D3DXVECTOR3(0, 0, -1), viewer);
    for (size_t i = 0; i < placed_.size(); ++i) {
        const Placed& p = placed_[i];
        if (param_.randomMaterial && p.material != nullptr) applyTinted(*p.material, kWhite);
        // Applied from left to right: face the viewer, spin about the view axis, then move. Moving
        // earlier would swing the quad about the world origin.
        D3DXMATRIX world = facing;
        if (param_.spin) world *= axisRotation(viewer, p.spinAngle * kDegreesToRadians);
        D3DXMATRIX move;
        D3DXMatrixTranslation(&move, p.position.x, p.position.y, p.position.z);
        framework->setWorldMatrix(world * move);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &vertices_[i * 4], sizeof(BillboardVertex));
    }
    framework->popMatrix();
    // These are fixed values, not the ones found on entry, so later drawing starts from the same
    // states whichever renderFlags the burst used.
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
