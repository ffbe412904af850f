/*
 * Ribbons are built once, then bent and drawn as often as needed. Both makers choose the origins
 * and hand them to makeTrails, which fixes everything random about a trail: launch, base arc,
 * texture columns, brightness and half width. Bending derives the current points from that fixed
 * data and writes vertex positions and colours; drawing only submits the vertices. Construction
 * fills in just the texture coordinates, so trails must be bent before their first draw. All
 * random numbers come from effectRandom(), so the order of the calls decides which trail gets
 * which value.
 */
#include "game/3DEffect/RibbonTrail.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/WhiteMaterial.h"

#include <algorithm>
#include <cmath>

using namespace QZCommonLib;

namespace {

// Share of the launch speed each point moves with after construction. The leading 0 here and in
// the gravity weights pins point 0 to its base position, so the ribbon stretches away from a fixed
// end.
constexpr float kSpeedWeights[RibbonTrail::kPoints] = {0, 0.2f, 0.4f, 0.6f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f, 1.0f};
constexpr float kGravityWeights[RibbonTrail::kPoints] = {0, 0.1f, 0.2f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.1f};
constexpr float kDebrisGrey = 0xCC / 255.f;

int nextRand() { return effectRandom().next(); }
// (rand() & 4095) - 2047: -2047 to 2048.
float centred() { return static_cast<float>((nextRand() & 4095) - 2047); }

// How one kind throws its trails.
struct TrailKind {
    // The rest, 1 - spread, is added to y. As n.y is never negative, a launch climbs by at least
    // 0.1 (debris) or 0.2 (water) before the speed is applied.
    float spread;        // launch share of the random direction n (the rest is up)
    int speedMin, speedRange;
    float widthScale, widthMean;
};
// Speeds are 25 to 49 and half widths about 2 ± 1, since 2047 * 0.0004885198 is 1.
constexpr TrailKind kDebris = {0.9f, 25, 25, 0.0004885198f, 2};
// Speeds are 40 to 49 and half widths about 5 ± 2, so the width stays positive at both ends of the
// random range.
constexpr TrailKind kWater = {0.8f, 40, 10, 0.0009770396f, 5};

// The launch, elevation and base arc of a trail from origin o, with the
// draws of n and the speed.
void throwTrail(RibbonTrail& trail, const D3DXVECTOR3& o, const TrailKind& kind) {
    D3DXVECTOR3 n;
    // One draw per statement keeps the order x, y, z, speed fixed; as arguments of a single call
    // their order would be unspecified.
    n.x = centred();
    n.y = static_cast<float>(nextRand() % 2048);
    n.z = centred();
    normalizeSafe(&n);
    const auto speed = static_cast<float>(nextRand() % kind.speedRange + kind.speedMin);
    const D3DXVECTOR3 d = n * kind.spread + D3DXVECTOR3(0, 1 - kind.spread, 0);
    trail.elevation = ribbonElevation(d);
    trail.launch = d * speed;
    for (int k = 0; k < RibbonTrail::kPoints; ++k) {
        // The base arc samples the first second of flight at 0.1 to 1.0, so even point 0 starts a
        // little away from the origin.
        const float tau = 0.1f * static_cast<float>(k + 1);
        const float along = std::cos(trail.elevation) * tau;
        trail.basePoints[k] = o + D3DXVECTOR3(trail.launch.x * along,
                                              D3DXVec3Length(&trail.launch) * std::sin(trail.elevation) * tau -
                                                  fallDistance(tau),
                                              trail.launch.z * along);
        trail.points[k] = trail.basePoints[k];
    }
}

// The texture cells of the nine segments: the first five from column a, the
// last four from column b of the right half. The "+" edge has u0, the "-"
// edge u0 + 0.25.
void setTrailUvs(RibbonTrail& trail, int a, int b) {
    for (int s = 0; s < RibbonTrail::kPoints - 1; ++s) {
        float u0, v0, v1;
        // The picture is run through twice along the ribbon: v falls from 1 to 0 over segments 0
        // to 4 in steps of 0.2, then again over segments 5 to 8 in steps of 0.25. With a = 1 and b
        // = 0, u0 is 0.25 for the first run and 0.5 for the second.
        if (s < 5) {
            u0 = static_cast<float>(a) * 0.25f;
            v0 = 1 - 0.2f * static_cast<float>(s);
            v1 = 1 - 0.2f * static_cast<float>(s + 1);
        } else {
            u0 = static_cast<float>(b) * 0.25f + 0.5f;
            v0 = 1 - 0.25f * static_cast<float>(s - 5);
            v1 = 1 - 0.25f * static_cast<float>(s - 4);
        }
        const float u1 = u0 + 0.25f;
        // The corner order must match corners in bendRibbonTrails: near +, near -, far +, then
        // near -, far -, far +. Changing only one of them twists the picture across the quad.
        const float uv[6][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v0}, {u1, v1}, {u0, v1}};
        for (int i = 0; i < 6; ++i) {
            trail.vertices[s * 6 + i].u = uv[i][0];
            trail.vertices[s * 6 + i].v = uv[i][1];
        }
    }
}

// Steps 1 to 4 of every trail, with the draws in the order: origins (given),
// per trail n and speed, per trail a and b (and the water's brightness), then
// the half widths.
std::vector<RibbonTrail> makeTrails(const std::vector<D3DXVECTOR3>& origins, const TrailKind& kind, bool water) {
    std::vector<RibbonTrail> trails(origins.size());
    // The separate loops are deliberate in effect: all launches are drawn first, then all columns
    // and brightnesses, then all widths. Merging them would give the same random sequence to
    // different properties.
    for (size_t i = 0; i < trails.size(); ++i) throwTrail(trails[i], origins[i], kind);
    for (RibbonTrail& trail : trails) {
        const int a = nextRand() % 2;
        const int b = nextRand() % 2;
        setTrailUvs(trail, a, b);
        // Water gets a grey of 0.90 to 0.99 in steps of 0.01. Debris makes no draw here, so it
        // uses two numbers per trail in this loop and water three.
        trail.brightness = water ? static_cast<float>(nextRand() % 10) * 0.01f + 0.9f : kDebrisGrey;
    }
    for (RibbonTrail& trail : trails) trail.halfWidth = centred() * kind.widthScale + kind.widthMean;
    return trails;
}

}  // namespace

float ribbonElevation(const D3DXVECTOR3& d) {
    Quaternion q;
    // A trail with no horizontal part gets w = cos 45 degrees.
    quaternionFromArc(&q, D3DXVECTOR3(d.x, 0, d.z), d);
    // The clamp keeps acos inside its domain; a w slightly beyond 1 would give NaN, which would
    // spread to every point of the trail.
    return 2 * std::acos(std::clamp(q.w, -1.f, 1.f));
}

D3DXVECTOR3 RibbonTrail::pointAt(int k, float t) const {
    // For k = 4 at t = 1 the point has moved 0.7 of a second's travel along the launch and dropped
    // by half of fallDistance(1), both counted from its base point.
    const float w = kSpeedWeights[k] * t;
    const float along = std::cos(elevation) * w;
    return basePoints[k] + D3DXVECTOR3(launch.x * along,
                                       D3DXVec3Length(&launch) * std::sin(elevation) * w -
                                           fallDistance(t) * kGravityWeights[k],
                                       launch.z * along);
}

std::vector<RibbonTrail> makeDebrisTrails(const D3DXVECTOR3& origin) {
    return makeTrails(std::vector<D3DXVECTOR3>(15, origin), kDebris, false);
}

std::vector<RibbonTrail> makeWaterTrails(const D3DXVECTOR3& impact) {
    std::vector<D3DXVECTOR3> origins(100);
    for (D3DXVECTOR3& o : origins) {
        // 2047 * 0.0029311187 is 6, the reach on each axis, so the origins fill a square and not a
        // circle. The height of the impact is ignored; every droplet starts at y = 0.
        o.x = impact.x + centred() * 0.0029311187f;
        o.z = impact.z + centred() * 0.0029311187f;
        o.y = 0;
    }
    return makeTrails(origins, kWater, true);
}

void bendRibbonTrails(std::vector<RibbonTrail>& trails, float t, float alpha) {
    const D3DXVECTOR3 eye = viewerEye();
    const float a = std::clamp(alpha, 0.f, 1.f);
    for (RibbonTrail& trail : trails) {
        // Points are worked out afresh from the base arc and t, never from the previous points, so
        // repeated or skipped snapshots add no drift.
        for (int k = 0; k < RibbonTrail::kPoints; ++k) trail.points[k] = trail.pointAt(k, t);
        D3DXVECTOR3 m = trail.launch;
        normalizeSafe(&m);
        // Not normalised: a trail seen end-on narrows.
        auto sideAt = [&](const D3DXVECTOR3& point) {
            // The side depends only on the point and the trail's launch direction, not on the
            // segment. Neighbouring segments therefore get identical corners at their shared point
            // and the ribbon has no gaps.
            D3DXVECTOR3 toPoint = point - eye, side;
            normalizeSafe(&toPoint);
            vec3Cross(&side, m, toPoint);
            return side * trail.halfWidth;
        };
        const D3DCOLOR colour = billboardColour(trail.brightness, trail.brightness, trail.brightness, a);
        for (int s = 0; s < RibbonTrail::kPoints - 1; ++s) {
            const D3DXVECTOR3 &p0 = trail.points[s], &p1 = trail.points[s + 1];
            const D3DXVECTOR3 side0 = sideAt(p0), side1 = sideAt(p1);
            const D3DXVECTOR3 corners[6] = {p0 + side0, p0 - side0, p1 + side1, p0 - side0, p1 - side1, p1 + side1};
            for (int i = 0; i < 6; ++i) {
                setVertexPosition(trail.vertices[s * 6 + i], corners[i]);
                trail.vertices[s * 6 + i].colour = colour;
            }
        }
    }
}

void drawRibbonTrails(const std::vector<RibbonTrail>& trails, Material* picture) {
    if (picture == nullptr || trails.empty()) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    // The vertices are already in world space, so the world matrix must be identity.
    framework->loadIdentity();
    framework->applyWorldMatrix();
    applyWhiteMaterial();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // Without z writes the overlapping translucent quads do not hide one another.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    picture->apply(D3DTOP_MODULATE);
    device->SetFVF(kBillboardFvf);
    for (const RibbonTrail& trail : trails)
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, RibbonTrail::kVertices / 3, trail.vertices,
                                sizeof(BillboardVertex));
    // These are fixed values, not the ones found on entry; the blend factors stay as set above.
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
}
