// The village house in its four damage stages: a plastered two-storey house
// on a brick plinth under a tiled gable roof, with a chimney, windows with
// sills and shutters and a door (stage 0); its roof broken in, chimney down,
// windows smashed and walls cracked and sooted (1); a burnt-out shell of
// ragged walls round a heap of rubble (2); a heap of rubble with a corner of
// wall standing (3). It fills 40 x 40 from the origin (the roof's eaves reach
// the edges, so the stage-0 box is the house's two cells), the walls 3 in
// from x and 4 from z.
#include "tools/resgen/MapObjectArt.h"

#include "tools/resgen/Modeller.h"
#include "tools/resgen/Noise.h"
#include "tools/resgen/Painting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace resgen {

namespace {

constexpr uint32_t kAtlasSide = 256;

struct Region {
    float x0, y0, x1, y1;  // texels of the atlas
};
constexpr Region kPlaster{0, 0, 128, 80};
constexpr Region kDamagedPlaster{128, 0, 256, 80};
constexpr Region kBrick{0, 80, 64, 128};
constexpr Region kRoofTiles{64, 80, 192, 160};
constexpr Region kPlanks{192, 80, 256, 128};
constexpr Region kWindow{192, 128, 224, 176};
constexpr Region kBrokenWindow{224, 128, 256, 176};
constexpr Region kDoor{0, 128, 32, 192};
constexpr Region kCharred{32, 128, 64, 192};
constexpr Region kStone{192, 176, 256, 208};
constexpr Region kRubble{64, 160, 192, 256};
constexpr Region kSoot{0, 192, 64, 256};

// ---------------------------------------------------------------- the atlas

// x, y run 0..1 across a region, y down; u, v are the atlas's.
Colour plaster(float u, float v, float, float y) {
    Colour c = mix({0.74f, 0.68f, 0.56f}, {0.86f, 0.81f, 0.70f}, 0.5f + 0.4f * fractalNoise(u, v, 6, 4, 0.5f, 401));
    c = scaled(c, 0.95f + 0.06f * gradientNoise(u, v, 128, 402));
    // Rain streaks and the dirt splashed up from the ground.
    c = scaled(c, 1.0f - 0.08f * smoothstep(0.3f, 0.8f, fractalNoise(u, v, 24, 3, 2, 0.5f, 403)));
    return mix(c, {0.45f, 0.40f, 0.32f}, 0.5f * smoothstep(0.8f, 1.0f, y));
}

Colour brick(float x, float y, float columns, float rows) {
    const float row = std::floor(y * rows);
    const float shifted = x * columns + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
    const float column = std::floor(shifted);
    const float fx = shifted - column, fy = y * rows - row;
    if (fx < 0.08f || fy < 0.14f) return {0.62f, 0.60f, 0.55f};  // mortar
    const float shade = latticeUnit(static_cast<int32_t>(column), static_cast<int32_t>(row), 411);
    Colour c = mix({0.46f, 0.20f, 0.13f}, {0.66f, 0.34f, 0.22f}, shade);
    return scaled(c, 0.9f + 0.2f * fy - 0.1f * latticeUnit(static_cast<int32_t>(x * 40), static_cast<int32_t>(y * 40), 412));
}

Colour damagedPlaster(float u, float v, float x, float y) {
    Colour c = plaster(u, v, x, y);
    // Flaked off down to the bricks, cracked, blackened from the top.
    if (fractalNoise(u, v, 5, 4, 0.55f, 421) > 0.25f) c = brick(x, y, 8.0f, 14.0f);
    const CellSample crack = cellularNoise(u, v, 6, 1.0f, 422);
    c = scaled(c, 1.0f - 0.6f * (1.0f - smoothstep(0.0f, 0.03f, crack.second - crack.nearest)));
    const float soot = smoothstep(0.0f, 0.7f, fractalNoise(u, v, 4, 3, 0.5f, 423) + 0.6f - y);
    return mix(c, {0.10f, 0.09f, 0.08f}, 0.75f * soot);
}

Colour roofTiles(float u, float v, float x, float y) {
    const float rows = 16.0f, columns = 24.0f;
    const float row = std::floor(y * rows);
    const float shifted = x * columns + (static_cast<int>(row) % 2 ? 0.5f : 0.0f);
    const float column = std::floor(shifted);
    const float fx = shifted - column, fy = y * rows - row;
    const float shade = latticeUnit(static_cast<int32_t>(column), static_cast<int32_t>(row), 431);
    Colour c = mix({0.42f, 0.17f, 0.11f}, {0.62f, 0.29f, 0.18f}, shade);
    // Each row lies under the one above: shadowed at its top, lit at its rim.
    c = scaled(c, 0.6f + 0.5f * fy - (fx < 0.06f ? 0.3f : 0.0f) + 0.15f * std::sin(fx * 3.14159f) * 0.5f);
    const float moss = smoothstep(0.45f, 0.7f, fractalNoise(u, v, 10, 3, 0.5f, 432));
    return mix(c, {0.32f, 0.34f, 0.16f}, 0.6f * moss);
}

Colour planks(float u, float v, float x, float) {
    const float plank = std::floor(x * 6.0f), fx = x * 6.0f - plank;
    const float grain = fractalNoise(u, v, 64, 4, 3, 0.5f, 441);
    Colour c = mix({0.30f, 0.20f, 0.12f}, {0.46f, 0.33f, 0.20f}, 0.5f + 0.3f * grain + 0.2f * (latticeUnit(static_cast<int32_t>(plank), 0, 442) - 0.5f));
    return scaled(c, fx < 0.07f ? 0.45f : 1.0f);
}

// A window of four panes in a white frame: the glass darker below and
// catching the sky at the top.
Colour window(float x, float y, bool broken, float u, float v) {
    const bool frame = x < 0.12f || x > 0.88f || y < 0.08f || y > 0.92f || std::fabs(x - 0.5f) < 0.05f ||
                       std::fabs(y - 0.48f) < 0.04f;
    if (broken) {
        const float shard = gradientNoise(u, v, 48, 451);
        if (frame) return scaled({0.20f, 0.16f, 0.12f}, 0.7f + 0.5f * shard);
        return shard > 0.45f ? Colour{0.45f, 0.50f, 0.55f} : Colour{0.04f, 0.04f, 0.04f};
    }
    if (frame) return {0.86f, 0.84f, 0.78f};
    return mix({0.42f, 0.52f, 0.62f}, {0.10f, 0.13f, 0.17f}, smoothstep(0.1f, 0.9f, y + 0.3f * x));
}

Colour door(float u, float v, float x, float y) {
    if (x < 0.1f || x > 0.9f || y < 0.06f) return {0.85f, 0.82f, 0.75f};  // the frame
    Colour c = scaled(planks(u, v, (x - 0.1f) / 0.8f, y), 0.85f);
    if (std::fabs(y - 0.3f) < 0.03f || std::fabs(y - 0.8f) < 0.03f) c = {0.15f, 0.14f, 0.13f};  // iron bands
    if (std::hypot(x - 0.78f, (y - 0.55f) * 0.5f) < 0.035f) c = {0.70f, 0.62f, 0.30f};           // the handle
    return c;
}

Colour charred(float u, float v) {
    const CellSample scale = cellularNoise(u, v, 40, 1.0f, 461);
    const float edge = 1.0f - smoothstep(0.0f, 0.08f, scale.second - scale.nearest);
    return scaled({0.13f, 0.10f, 0.08f}, 1.1f - 0.6f * edge + 0.2f * gradientNoise(u, v, 96, 462));
}

Colour stoneTexel(float u, float v) {
    return scaled({0.55f, 0.52f, 0.46f}, 0.85f + 0.25f * fractalNoise(u, v, 32, 3, 0.5f, 471));
}

// Broken masonry: bricks, plaster lumps, stones and splinters in dust.
Colour rubble(float u, float v) {
    Colour c = scaled({0.45f, 0.41f, 0.36f}, 0.8f + 0.2f * fractalNoise(u, v, 32, 3, 0.5f, 481));
    static const Colour kLumps[] = {{0.58f, 0.28f, 0.18f}, {0.78f, 0.73f, 0.62f}, {0.50f, 0.49f, 0.46f},
                                    {0.36f, 0.26f, 0.17f}, {0.20f, 0.18f, 0.16f}};
    for (const auto& [cells, seed] : {std::pair{20, 482u}, {44, 483u}, {90, 484u}}) {
        const Stone s = stones(u, v, cells, 0.42f, 0.75f, seed);
        c = mix(c, scaled(kLumps[(s.id >> 4) % std::size(kLumps)], 0.65f + 0.45f * s.light), s.cover);
    }
    return c;
}

Colour soot(float u, float v) {
    return scaled({0.12f, 0.11f, 0.10f}, 0.8f + 0.4f * fractalNoise(u, v, 16, 3, 0.5f, 491));
}

// Each region's painter: the atlas's (u, v) and the region's own (x, y).
struct Painted {
    Region region;
    Colour (*paint)(float u, float v, float x, float y);
};
const Painted kPainted[] = {
    {kPlaster, plaster},
    {kDamagedPlaster, damagedPlaster},
    {kBrick, [](float, float, float x, float y) { return brick(x, y, 4.0f, 8.0f); }},
    {kRoofTiles, roofTiles},
    {kPlanks, planks},
    {kWindow, [](float u, float v, float x, float y) { return window(x, y, false, u, v); }},
    {kBrokenWindow, [](float u, float v, float x, float y) { return window(x, y, true, u, v); }},
    {kDoor, door},
    {kCharred, [](float u, float v, float, float) { return charred(u, v); }},
    {kStone, [](float u, float v, float, float) { return stoneTexel(u, v); }},
    {kRubble, [](float u, float v, float, float) { return rubble(u, v); }},
    {kSoot, [](float u, float v, float, float) { return soot(u, v); }},
};

// What no region covers is soot too.
Colour atlasTexel(float u, float v) {
    const float px = u * kAtlasSide, py = v * kAtlasSide;
    for (const Painted& p : kPainted) {
        const Region& r = p.region;
        if (px < r.x0 || px >= r.x1 || py < r.y0 || py >= r.y1) continue;
        return p.paint(u, v, (px - r.x0) / (r.x1 - r.x0), (py - r.y0) / (r.y1 - r.y0));
    }
    return soot(u, v);
}

ModelMaterial houseMaterial(int level) {
    static const Picture full = paintPicture(kAtlasSide, kAtlasSide, atlasTexel);
    static const Picture half = halved(full);
    return texturedMaterial(textureRecord(level == 3 ? half : full));
}

// ---------------------------------------------------------------- solids

// A region's texture coordinates, half a texel in from its edges.
MeshBuilder& in(MeshBuilder& mesh, const Region& r) {
    const float inset = 0.5f / kAtlasSide;
    return mesh.fitUv(r.x0 / kAtlasSide + inset, r.y0 / kAtlasSide + inset, r.x1 / kAtlasSide - inset,
                      r.y1 / kAtlasSide - inset);
}

class Parts {
public:
    explicit Parts(int level) : level_(level) {}
    int level() const { return level_; }

    void box(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, const Region& r) {
        MeshBuilder b;
        b.box(lo, hi);
        add(std::move(in(b, r)));
    }
    // A box turned by angle about y round its centre and tilted by tilt about x.
    void turnedBox(const D3DXVECTOR3& centre, const D3DXVECTOR3& half, float angle, float tilt, const Region& r) {
        MeshBuilder b;
        b.box(-half, half);
        D3DXMATRIX turn, lean, move;
        D3DXMatrixRotationY(&turn, angle);
        D3DXMatrixRotationX(&lean, tilt);
        D3DXMatrixTranslation(&move, centre.x, centre.y, centre.z);
        const D3DXMATRIX m = lean * turn * move;
        b.transform(m);
        add(std::move(in(b, r)));
    }
    void quad(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2, const D3DXVECTOR3& p3,
              const D3DXVECTOR3& normal, const Region& r) {
        MeshBuilder b;
        b.quad(p0, p1, p2, p3, normal);
        add(std::move(in(b, r)));
    }
    // A roof plane from its eave (y0 at z0) to the ridge (y1 at z1) over x0..x1,
    // thickness down from it: tiles on top, planks under and round it.
    void roofPlane(float x0, float x1, float z0, float y0, float z1, float y1, float thickness) {
        D3DXVECTOR3 up(0.0f, z1 - z0, -(y1 - y0));
        if (up.y < 0) up = -up;
        D3DXVec3Normalize(&up, &up);
        const D3DXVECTOR3 a(x0, y0, z0), b(x1, y0, z0), c(x1, y1, z1), d(x0, y1, z1);
        quad(a, b, c, d, up, kRoofTiles);
        const D3DXVECTOR3 down = -up * thickness;
        quad(a + down, b + down, c + down, d + down, -up, kPlanks);
        const D3DXVECTOR3 out = z1 > z0 ? D3DXVECTOR3(0, 0, -1) : D3DXVECTOR3(0, 0, 1);
        quad(a, b, b + down, a + down, out, kPlanks);
        quad(a, d, d + down, a + down, {-1, 0, 0}, kPlanks);
        quad(b, c, c + down, b + down, {1, 0, 0}, kPlanks);
    }
    // A mound of rubble round centre: a lathed heap pushed about by noise.
    void heap(const D3DXVECTOR3& centre, float radius, float height, uint32_t seed) {
        MeshBuilder b;
        const int segments = level_ == 1 ? 14 : level_ == 2 ? 9 : 6;
        b.lathe({{0.0f, 0.0f}, {radius, 0.0f}, {radius * 0.75f, height * 0.45f}, {radius * 0.4f, height * 0.85f},
                 {0.0f, height}},
                segments, false);
        in(b, kRubble);
        b.displace([&](const D3DXVECTOR3& p) {
            if (p.y <= 0.0f) return D3DXVECTOR3(0, 0, 0);
            const float n = gradientNoise(p.x / 64.0f + 0.5f, p.z / 64.0f + 0.5f, 8, seed);
            return D3DXVECTOR3(p.x * 0.15f * n, height * 0.3f * n, p.z * 0.15f * n);
        });
        D3DXMATRIX move;
        D3DXMatrixTranslation(&move, centre.x, centre.y, centre.z);
        b.transform(move);
        add(std::move(b));
    }
    void add(MeshBuilder&& mesh) { mesh_.append(std::move(mesh)); }
    MeshBuilder take() { return std::move(mesh_); }

private:
    int level_;
    MeshBuilder mesh_;
};

// ---------------------------------------------------------------- the house

constexpr float kX0 = 3.0f, kX1 = 37.0f, kZ0 = 4.0f, kZ1 = 36.0f;
constexpr float kWallTop = 20.0f, kRidge = 34.0f;
constexpr float kOut = 0.08f;  // windows and doors stand this far out of the wall

// A window on a long wall (centred at x = along) or an end wall (at z =
// along), its middle at height y, half its width and height given; windowOn
// puts one on each of the two walls of its kind.
struct Opening {
    bool endWall;  // on an end wall (x = kX0 or kX1), else a long wall
    float along, y, half, halfHeight;
};

void windowOn(Parts& parts, const Opening& o, bool broken, bool far) {
    const Region& glass = broken ? kBrokenWindow : kWindow;
    for (const float side : {-1.0f, 1.0f}) {
        if (far && side > 0) continue;  // the farthest level shows the front only
        D3DXVECTOR3 n, a, b;
        float plane;
        if (o.endWall) {
            plane = side < 0 ? kX0 - kOut : kX1 + kOut;
            n = {side, 0, 0};
            a = {plane, o.y - o.halfHeight, o.along - o.half};
            b = {plane, o.y + o.halfHeight, o.along + o.half};
            parts.quad(a, {plane, a.y, b.z}, b, {plane, b.y, a.z}, n, glass);
        } else {
            plane = side < 0 ? kZ0 - kOut : kZ1 + kOut;
            n = {0, 0, side};
            a = {o.along - o.half, o.y - o.halfHeight, plane};
            b = {o.along + o.half, o.y + o.halfHeight, plane};
            parts.quad(a, {b.x, a.y, plane}, b, {a.x, b.y, plane}, n, glass);
        }
        if (parts.level() == 3) continue;
        // The sill; at the nearest level the shutters beside it.
        const float sill = o.y - o.halfHeight - 0.4f;
        if (o.endWall) {
            parts.box({plane - (side < 0 ? 0.7f : 0.0f), sill, o.along - o.half - 0.3f},
                      {plane + (side > 0 ? 0.7f : 0.0f), sill + 0.4f, o.along + o.half + 0.3f}, kStone);
        } else {
            parts.box({o.along - o.half - 0.3f, sill, plane - (side < 0 ? 0.7f : 0.0f)},
                      {o.along + o.half + 0.3f, sill + 0.4f, plane + (side > 0 ? 0.7f : 0.0f)}, kStone);
        }
        if (parts.level() != 1 || broken) continue;
        for (const float s : {-1.0f, 1.0f}) {
            const float from = o.along + s * o.half, to = o.along + s * (o.half + o.half * 0.9f);
            if (o.endWall) {
                parts.quad({plane, o.y - o.halfHeight, std::min(from, to)}, {plane, o.y - o.halfHeight, std::max(from, to)},
                           {plane, o.y + o.halfHeight, std::max(from, to)}, {plane, o.y + o.halfHeight, std::min(from, to)},
                           n, kPlanks);
            } else {
                parts.quad({std::min(from, to), o.y - o.halfHeight, plane}, {std::max(from, to), o.y - o.halfHeight, plane},
                           {std::max(from, to), o.y + o.halfHeight, plane}, {std::min(from, to), o.y + o.halfHeight, plane},
                           n, kPlanks);
            }
        }
    }
}

std::vector<Opening> openings(int level) {
    std::vector<Opening> out;
    const float lower = 7.0f, upper = 15.5f;
    const std::vector<float> along = level == 3 ? std::vector<float>{9.0f, 31.0f} : std::vector<float>{8.0f, 14.0f, 26.0f, 32.0f};
    for (float x : along) {
        if (std::fabs(x - 20.0f) > 4.0f) out.push_back({false, x, lower, 1.6f, 2.4f});
        out.push_back({false, x, upper, 1.6f, 2.4f});
    }
    out.push_back({true, 20.0f, lower, 1.6f, 2.4f});
    out.push_back({true, 20.0f, upper, 1.6f, 2.4f});
    if (level == 1) out.push_back({true, 20.0f, 25.5f, 1.0f, 1.4f});  // the attic's
    return out;
}

void doorAndStep(Parts& parts) {
    parts.quad({18.0f, 0.8f, kZ0 - kOut}, {22.0f, 0.8f, kZ0 - kOut}, {22.0f, 9.0f, kZ0 - kOut}, {18.0f, 9.0f, kZ0 - kOut},
               {0, 0, -1}, kDoor);
    if (parts.level() < 3) parts.box({17.0f, 0.0f, kZ0 - 1.6f}, {23.0f, 0.8f, kZ0}, kStone);
}

void walls(Parts& parts, const Region& plaster) {
    parts.box({kX0 - 0.4f, 0.0f, kZ0 - 0.4f}, {kX1 + 0.4f, 1.6f, kZ1 + 0.4f}, kBrick);  // the plinth
    parts.box({kX0, 1.6f, kZ0}, {kX1, kWallTop, kZ1}, plaster);
    MeshBuilder gables;
    gables.wedge({kX0, kWallTop, kZ0}, {kX1, kRidge, kZ1});
    parts.add(std::move(in(gables, plaster)));
}

// The two roof planes with their eaves over the walls: the front one (z
// towards 0) over x from..to only when broken.
void roof(Parts& parts, bool broken) {
    // The eaves run out to z = 0 and 40 along the gables' slope, the planes
    // lying on the gables (their thickness below them).
    const float slope = (kRidge - kWallTop) / (20.0f - kZ0);
    const float thickness = 0.6f;
    const float y0 = kWallTop - slope * kZ0 + thickness;
    parts.roofPlane(0.0f, 40.0f, 40.0f, y0, 20.0f, kRidge + thickness + 0.3f, thickness);
    if (broken) {
        // A hole torn in the front plane: two stumps with rafters across the gap.
        parts.roofPlane(0.0f, 13.0f, 0.0f, y0, 20.0f, kRidge + thickness + 0.3f, thickness);
        parts.roofPlane(27.0f, 40.0f, 0.0f, y0, 20.0f, kRidge + thickness + 0.3f, thickness);
        parts.roofPlane(13.0f, 27.0f, 0.0f, y0, 6.0f, y0 + slope * 6.0f, thickness);
        // Through the hole the burnt attic, over the gables' slope.
        const float lift = 0.3f;
        D3DXVECTOR3 up(0.0f, 20.0f, -(kRidge - kWallTop) * 20.0f / (20.0f - kZ0));
        D3DXVec3Normalize(&up, &up);
        const auto onSlope = [&](float x, float z) {
            return D3DXVECTOR3(x, kWallTop + slope * (z - kZ0) + lift, z);
        };
        parts.quad(onSlope(13.0f, 5.0f), onSlope(27.0f, 5.0f), onSlope(27.0f, 20.0f), onSlope(13.0f, 20.0f), up, kCharred);
        if (parts.level() < 3) {
            for (const float x : {16.0f, 20.5f, 24.5f})
                parts.turnedBox({x, (y0 + kRidge) / 2.0f + 1.0f, 10.0f}, {0.3f, 0.3f, 9.5f}, 0.0f,
                                -std::atan(slope), kCharred);
        }
    } else {
        parts.roofPlane(0.0f, 40.0f, 0.0f, y0, 20.0f, kRidge + thickness + 0.3f, thickness);
        if (parts.level() < 3) parts.box({0.0f, kRidge + 0.5f, 19.4f}, {40.0f, kRidge + 1.4f, 20.6f}, kRoofTiles);
    }
}

void chimney(Parts& parts, float top) {
    parts.box({26.0f, 22.0f, 24.0f}, {29.5f, top, 27.5f}, kBrick);
    if (parts.level() < 3 && top > kRidge) parts.box({25.6f, top, 23.6f}, {29.9f, top + 0.6f, 27.9f}, kStone);
}

// The walls of a shell cut into pieces with ragged tops: the heights follow
// a smooth noise along the wall, none higher than high; each piece wears its
// own part of the damaged plaster, so that the wall reads as one.
void raggedWall(Parts& parts, bool alongX, float fixed, float from, float to, float thickness, float high, uint32_t seed) {
    const int pieces = parts.level() == 1 ? 7 : parts.level() == 2 ? 5 : 3;
    const Region& r = kDamagedPlaster;
    for (int i = 0; i < pieces; ++i) {
        const float fa = static_cast<float>(i) / pieces, fb = static_cast<float>(i + 1) / pieces;
        const float a = from + (to - from) * fa, b = from + (to - from) * fb;
        const float n = gradientNoise((static_cast<float>(i) + 0.5f) / pieces, 0.37f, 3, seed);
        const float h = std::clamp(high * (0.7f + 0.45f * n), 3.0f, high);
        const Region part{r.x0 + (r.x1 - r.x0) * fa, r.y0 + (r.y1 - r.y0) * (1.0f - h / kWallTop),
                          r.x0 + (r.x1 - r.x0) * fb, r.y1};
        if (alongX) parts.box({a, 1.6f, fixed - thickness / 2}, {b, h, fixed + thickness / 2}, part);
        else parts.box({fixed - thickness / 2, 1.6f, a}, {fixed + thickness / 2, h, b}, part);
    }
}

void whole(Parts& parts) {
    walls(parts, kPlaster);
    roof(parts, false);
    chimney(parts, kRidge + 4.0f);
    for (const Opening& o : openings(parts.level())) windowOn(parts, o, false, parts.level() == 3);
    doorAndStep(parts);
}

void damaged(Parts& parts) {
    walls(parts, kDamagedPlaster);
    roof(parts, true);
    chimney(parts, kRidge - 3.0f);
    for (const Opening& o : openings(parts.level())) windowOn(parts, o, true, parts.level() == 3);
    doorAndStep(parts);
    // What fell through the roof lies at the front.
    parts.heap({20.0f, 0.0f, 1.5f}, 5.5f, 2.5f, 501);
    if (parts.level() == 1) {
        parts.turnedBox({13.0f, 0.8f, 1.5f}, {0.3f, 0.3f, 4.0f}, 1.2f, 0.1f, kCharred);
        parts.turnedBox({25.0f, 0.5f, 2.0f}, {1.2f, 0.5f, 0.7f}, 0.4f, 0.0f, kBrick);
    }
}

void shell(Parts& parts) {
    parts.box({kX0 - 0.4f, 0.0f, kZ0 - 0.4f}, {kX1 + 0.4f, 1.6f, kZ1 + 0.4f}, kBrick);
    const float t = 0.9f;
    raggedWall(parts, true, kZ0 + t / 2, kX0, kX1, t, 16.0f, 511);
    raggedWall(parts, true, kZ1 - t / 2, kX0, kX1, t, 18.0f, 512);
    raggedWall(parts, false, kX0 + t / 2, kZ0 + t, kZ1 - t, t, 22.0f, 513);
    raggedWall(parts, false, kX1 - t / 2, kZ0 + t, kZ1 - t, t, 12.0f, 514);
    // The burnt inside and the rubble heaped in it.
    parts.quad({kX0, 1.7f, kZ0}, {kX1, 1.7f, kZ0}, {kX1, 1.7f, kZ1}, {kX0, 1.7f, kZ1}, {0, 1, 0}, kSoot);
    parts.heap({20.0f, 1.6f, 20.0f}, 14.0f, 6.0f, 515);
    parts.box({26.0f, 1.6f, 24.0f}, {29.5f, 14.0f, 27.5f}, kBrick);  // the chimney's stack stands
    if (parts.level() < 3) {
        parts.turnedBox({14.0f, 7.0f, 20.0f}, {0.35f, 0.35f, 12.0f}, 0.5f, 0.45f, kCharred);
        parts.turnedBox({24.0f, 6.0f, 14.0f}, {0.35f, 0.35f, 10.0f}, -0.9f, -0.35f, kCharred);
    }
    parts.heap({6.0f, 0.0f, 1.0f}, 4.5f, 2.0f, 516);
}

void rubbleHeap(Parts& parts) {
    parts.heap({20.0f, 0.0f, 20.0f}, 19.0f, 8.0f, 521);
    parts.heap({8.0f, 0.0f, 31.0f}, 7.0f, 4.0f, 522);
    // A corner of the walls still stands.
    parts.box({kX0, 0.0f, kZ1 - 0.9f}, {kX0 + 8.0f, 7.5f, kZ1}, kDamagedPlaster);
    parts.box({kX0, 0.0f, kZ1 - 7.0f}, {kX0 + 0.9f, 10.0f, kZ1}, kDamagedPlaster);
    if (parts.level() < 3) {
        parts.turnedBox({22.0f, 6.5f, 18.0f}, {0.35f, 0.35f, 9.0f}, 0.7f, 0.5f, kCharred);
        parts.turnedBox({30.0f, 1.0f, 8.0f}, {0.35f, 0.35f, 6.0f}, -0.3f, 0.1f, kCharred);
        parts.turnedBox({12.0f, 1.0f, 9.0f}, {1.4f, 0.6f, 0.8f}, 0.6f, 0.0f, kBrick);
    }
}

}  // namespace

ModelFile houseModel(int stage, int level) {
    Parts parts(level);
    switch (stage) {
    case 0: whole(parts); break;
    case 1: damaged(parts); break;
    case 2: shell(parts); break;
    default: rubbleHeap(parts); break;
    }
    ModelFile model;
    model.materials.push_back(houseMaterial(level));
    model.root.name = "house";
    model.root.children.push_back(meshNode(stage < 2 ? "house" : "ruin", parts.take()));
    return model;
}

}  // namespace resgen
