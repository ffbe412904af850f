// The trees and bushes: trunks lathed with a root flare and their bark,
// crowns of alpha-tested foliage cards (crossed upright cards round leaf
// clusters, level cards layered through the crown, which the battle camera
// sees from above). One keyed atlas of leaves, needles and barks serves
// every kind; the farthest level carries it at half size.
#include "tools/resgen/MapObjectArt.h"

#include "tools/resgen/Modeller.h"
#include "tools/resgen/Noise.h"
#include "tools/resgen/Painting.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace resgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The atlas's transparent colour: a dark green, so that filtered edges
// fringe the leaves in a colour of their own.
constexpr uint32_t kLeafKey = 0x14240C;
constexpr uint32_t kAtlasSide = 256;

// Atlas regions, in texture coordinates.
struct Region {
    float u0, v0, u1, v1;
};
constexpr Region kLeaves{0.0f, 0.0f, 0.5f, 0.5f};
constexpr Region kNeedleTier{0.5f, 0.0f, 1.0f, 0.5f};
constexpr Region kBark{0.0f, 0.5f, 0.25f, 1.0f};
constexpr Region kBirchBark{0.25f, 0.5f, 0.5f, 1.0f};
constexpr Region kNeedleCone{0.5f, 0.5f, 1.0f, 1.0f};

bool inside(const Region& r, float u, float v) { return u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1; }
// (u, v) in the region as -1..1 across it (y down).
void local(const Region& r, float u, float v, float& x, float& y) {
    x = (u - r.u0) / (r.u1 - r.u0) * 2.0f - 1.0f;
    y = (v - r.v0) / (r.v1 - r.v0) * 2.0f - 1.0f;
}

// ---------------------------------------------------------------- the atlas

// A cluster of leaves: a ragged round mass, lighter on top, with gaps.
bool leafTexel(float u, float v, Colour& out) {
    float x, y;
    local(kLeaves, u, v, x, y);
    const float r = std::hypot(x, y * 1.08f);
    const float edge = 0.8f + 0.12f * fractalNoise(u, v, 6, 3, 0.5f, 201);
    uint32_t id = 0, fineId = 0;
    const float big = strokes(u, v, 44, 1.7f, 202, &id), fine = strokes(u, v, 72, 1.6f, 204, &fineId);
    const float leaf = std::max(big, fine);
    if (fine > big) id = fineId;
    // A dense core, leaves alone round its ragged rim, a few gaps through it.
    const bool core = r < edge * 0.72f && fractalNoise(u, v, 24, 2, 0.5f, 203) > -0.45f;
    if (r >= edge || (leaf < 0.2f && !core)) return false;
    const Colour green = mix({0.15f, 0.29f, 0.08f}, {0.31f, 0.46f, 0.13f}, static_cast<float>(id & 0xFF) / 255.0f);
    const float light = 0.7f + 0.35f * (0.5f - 0.5f * y) - 0.25f * (1.0f - r / edge) * (1.0f - leaf) + 0.2f * leaf;
    out = scaled(green, light);
    return true;
}

// A tier of a conifer seen from above: sprays of needles from the middle.
bool needleTierTexel(float u, float v, Colour& out) {
    float x, y;
    local(kNeedleTier, u, v, x, y);
    const float r = std::hypot(x, y);
    const float sprays = 9.0f;
    const float angle = std::atan2(y, x) / (2.0f * kPi) * sprays + 0.1f * gradientNoise(u, v, 8, 211);
    const float off = std::fabs(angle - std::round(angle));
    const float width = 0.38f - 0.22f * r;
    const float needle = std::max(strokes(u, v, 90, 2.5f, 212), strokes(u, v, 140, 2.5f, 213));
    if (r > 0.95f || (off > width && r > 0.3f) || (needle < 0.1f && off > width * 0.6f)) return false;
    const Colour c = mix({0.09f, 0.20f, 0.11f}, {0.19f, 0.33f, 0.17f}, 0.4f * needle + 0.6f * (1.0f - r));
    out = scaled(c, 0.85f + 0.25f * needle);
    return true;
}

// A whole conifer from the side: tiers narrowing to the tip, a trunk foot.
bool needleConeTexel(float u, float v, Colour& out) {
    float x, y;
    local(kNeedleCone, u, v, x, y);
    const float height = (1.0f - y) / 2.0f;  // 0 at the foot, 1 at the tip
    const float tier = height * 7.0f;
    const float saw = tier - std::floor(tier);
    const float half = 0.92f * (1.0f - height) * (0.62f + 0.38f * saw) + 0.04f * gradientNoise(u, v, 24, 221);
    if (height < 0.1f) {
        if (std::fabs(x) > 0.06f) return false;
        out = {0.25f, 0.19f, 0.13f};
        return true;
    }
    const float needle = std::max(strokes(u, v, 80, 2.0f, 222), strokes(u, v, 130, 2.0f, 223));
    if (std::fabs(x) > half || (needle < 0.1f && std::fabs(x) > half * 0.7f)) return false;
    const float light = 0.75f + 0.3f * saw - 0.2f * std::fabs(x) / std::max(half, 0.01f) + 0.15f * needle;
    out = scaled(mix({0.08f, 0.19f, 0.10f}, {0.16f, 0.30f, 0.15f}, needle), light);
    return true;
}

Colour barkTexel(float u, float v) {
    const float streak = fractalNoise(u, v, 24, 3, 3, 0.5f, 231);
    const float crack = 1.0f - smoothstep(0.0f, 0.25f, std::fabs(gradientNoise(u, v, 40, 6, 232)));
    const Colour c = mix({0.24f, 0.19f, 0.14f}, {0.40f, 0.34f, 0.27f}, 0.5f + 0.45f * streak);
    return scaled(c, 1.0f - 0.45f * crack);
}

Colour birchTexel(float u, float v) {
    Colour c = mix({0.78f, 0.77f, 0.72f}, {0.92f, 0.91f, 0.87f}, 0.5f + 0.5f * fractalNoise(u, v, 8, 24, 3, 0.5f, 241));
    // Dark lenticels across the trunk and black patches.
    const float mark = gradientNoise(u, v, 6, 60, 242);
    if (mark > 0.55f) c = mix(c, {0.16f, 0.15f, 0.14f}, smoothstep(0.55f, 0.7f, mark));
    const float patch = fractalNoise(u, v, 6, 8, 2, 0.5f, 243);
    return mix(c, {0.20f, 0.19f, 0.17f}, 0.8f * smoothstep(0.45f, 0.6f, patch));
}

Picture foliageAtlas() {
    Picture atlas{kAtlasSide, kAtlasSide, std::vector<uint32_t>(kAtlasSide * kAtlasSide)};
    for (uint32_t py = 0; py < kAtlasSide; ++py) {
        for (uint32_t px = 0; px < kAtlasSide; ++px) {
            const float u = (static_cast<float>(px) + 0.5f) / kAtlasSide, v = (static_cast<float>(py) + 0.5f) / kAtlasSide;
            Colour c;
            bool opaque = true;
            if (inside(kLeaves, u, v)) opaque = leafTexel(u, v, c);
            else if (inside(kNeedleTier, u, v)) opaque = needleTierTexel(u, v, c);
            else if (inside(kNeedleCone, u, v)) opaque = needleConeTexel(u, v, c);
            else if (inside(kBark, u, v)) c = barkTexel(u, v);
            else c = birchTexel(u, v);
            uint32_t word = opaque ? opaqueWord(c) & 0xFFFFFFu : kLeafKey;
            if (opaque && word == kLeafKey) word ^= 1;  // a leaf never takes the key
            atlas.argb[static_cast<size_t>(py) * kAtlasSide + px] = 0xFF000000u | word;
        }
    }
    return atlas;
}

// The atlas, full size for the nearer levels and half for the farthest.
ModelMaterial foliageMaterial(int level) {
    static const Picture full = foliageAtlas();
    static const Picture half = halved(full);
    return texturedMaterial(textureRecord(level == 3 ? half : full, true, kLeafKey));
}

// ---------------------------------------------------------------- cards

// Two texels in from the region's edges, so that filtering never reaches
// the next region (an opaque bark beside a card would edge it with a line).
MeshBuilder& inRegion(MeshBuilder& mesh, const Region& r) {
    const float inset = 2.0f / kAtlasSide;
    return mesh.fitUv(r.u0 + inset, r.v0 + inset, r.u1 - inset, r.v1 - inset);
}

D3DXVECTOR3 litNormal(const D3DXVECTOR3& at, const D3DXVECTOR3& centre) {
    D3DXVECTOR3 n = at - centre;
    n.y += 0.6f * std::max(D3DXVec3Length(&n), 1.0f);
    D3DXVec3Normalize(&n, &n);
    return n;
}

// Two upright cards crossing at centre, turned by angle, width x height.
void crossedCards(MeshBuilder& out, const D3DXVECTOR3& centre, float width, float height, float angle,
                  const Region& region, const D3DXVECTOR3& crownCentre) {
    for (int k = 0; k < 2; ++k) {
        const float a = angle + static_cast<float>(k) * kPi / 2.0f;
        const D3DXVECTOR3 side(std::cos(a) * width / 2.0f, 0.0f, std::sin(a) * width / 2.0f), up(0.0f, height / 2.0f, 0.0f);
        MeshBuilder card;
        card.card(centre - side - up, centre + side - up, centre + side + up, centre - side + up,
                  litNormal(centre, crownCentre));
        out.append(std::move(inRegion(card, region)));
    }
}

// A level card of half-side half at centre, turned by angle.
void levelCard(MeshBuilder& out, const D3DXVECTOR3& centre, float half, float angle, const Region& region,
               const D3DXVECTOR3& crownCentre) {
    const D3DXVECTOR3 a(std::cos(angle) * half, 0.0f, std::sin(angle) * half), b(-a.z, 0.0f, a.x);
    MeshBuilder card;
    card.card(centre - a - b, centre + a - b, centre + a + b, centre - a + b, litNormal(centre + D3DXVECTOR3(0, 1, 0), crownCentre));
    out.append(std::move(inRegion(card, region)));
}

// A trunk from the ground to height, radius at the foot (with a flare) to
// top at the top.
MeshBuilder trunk(float radius, float top, float height, int segments, const Region& bark) {
    MeshBuilder mesh;
    mesh.lathe({{0.0f, 0.0f}, {radius * 1.45f, 0.0f}, {radius, height * 0.08f}, {(radius + top) / 2.0f, height * 0.5f},
                {top, height}, {0.0f, height}},
               segments, false);
    return std::move(inRegion(mesh, bark));
}

// A branch as a thin box from the trunk out to tip.
MeshBuilder branch(const D3DXVECTOR3& from, const D3DXVECTOR3& tip, float thickness, const Region& bark) {
    D3DXVECTOR3 along = tip - from;
    const float length = D3DXVec3Length(&along);
    MeshBuilder mesh;
    mesh.box({-thickness, 0.0f, -thickness}, {thickness, length, thickness});
    // Turn the box's y axis onto the branch.
    D3DXVECTOR3 y(0, 1, 0), axis;
    D3DXVec3Normalize(&along, &along);
    D3DXVec3Cross(&axis, &y, &along);
    D3DXMATRIX turn, move;
    const float angle = std::acos(std::clamp(D3DXVec3Dot(&y, &along), -1.0f, 1.0f));
    if (D3DXVec3Length(&axis) > 1e-4f) D3DXMatrixRotationAxis(&turn, &axis, angle);
    else D3DXMatrixIdentity(&turn);
    D3DXMatrixTranslation(&move, from.x, from.y, from.z);
    const D3DXMATRIX placed = turn * move;
    mesh.transform(placed);
    return std::move(inRegion(mesh, bark));
}

// A point in the unit ball from the hash of (i, seed).
D3DXVECTOR3 scatter(int i, uint32_t seed) {
    const float a = 2.0f * kPi * latticeUnit(i, 0, seed), z = 2.0f * latticeUnit(i, 1, seed) - 1.0f;
    const float r = std::cbrt(0.35f + 0.65f * latticeUnit(i, 2, seed)), s = std::sqrt(1.0f - z * z);
    return {r * s * std::cos(a), r * z, r * s * std::sin(a)};
}

// ---------------------------------------------------------------- the kinds

struct Crown {
    D3DXVECTOR3 centre;  // in the crown node's frame
    D3DXVECTOR3 radius;  // of its ellipsoid
    int clusters;        // leaf clusters of crossed cards
    float clusterSize;
    std::vector<std::pair<float, float>> layers;  // level cards: height above the centre, half side
    uint32_t seed;
};

// The crown's cards split over count meshes (leaves1..), the clusters dealt
// round them.
std::vector<MeshBuilder> crownMeshes(const Crown& crown, int count, const Region& region) {
    std::vector<MeshBuilder> meshes(static_cast<size_t>(count));
    for (int i = 0; i < crown.clusters; ++i) {
        const D3DXVECTOR3 p = scatter(i, crown.seed);
        const D3DXVECTOR3 at(crown.centre.x + p.x * crown.radius.x, crown.centre.y + p.y * crown.radius.y,
                             crown.centre.z + p.z * crown.radius.z);
        const float size = crown.clusterSize * (0.8f + 0.4f * latticeUnit(i, 3, crown.seed));
        MeshBuilder& mesh = meshes[static_cast<size_t>(i % count)];
        crossedCards(mesh, at, size, size, 2.0f * kPi * latticeUnit(i, 4, crown.seed), region, crown.centre);
        levelCard(mesh, at + D3DXVECTOR3(0, size * 0.15f, 0), size * 0.45f, latticeUnit(i, 5, crown.seed) * kPi, region,
                  crown.centre);
    }
    for (size_t k = 0; k < crown.layers.size(); ++k) {
        const auto [y, half] = crown.layers[k];
        levelCard(meshes[k % static_cast<size_t>(count)], crown.centre + D3DXVECTOR3(0, y, 0), half,
                  static_cast<float>(k) * 0.7f, region, crown.centre - D3DXVECTOR3(0, crown.radius.y, 0));
    }
    return meshes;
}

// root "tree": "trunk" (with its branches) and the node "crown" at the
// crown's foot holding leaves1..n (3, 2 and 1 meshes by level); extra cards
// (in the crown's frame) join the first.
ModelFile treeOf(MeshBuilder wood, const Crown& crown, float crownFoot, int level, const Region& region,
                 MeshBuilder extra = {}) {
    ModelFile model;
    model.materials.push_back(foliageMaterial(level));
    model.root.name = "tree";
    model.root.children.push_back(meshNode("trunk", std::move(wood)));
    ModelNode node;
    node.name = "crown";
    node.position = {0.0f, crownFoot, 0.0f};
    std::vector<MeshBuilder> meshes = crownMeshes(crown, 4 - level, region);
    meshes.front().append(std::move(extra));
    for (size_t i = 0; i < meshes.size(); ++i)
        node.children.push_back(meshNode("leaves" + std::to_string(i + 1), std::move(meshes[i])));
    model.root.children.push_back(std::move(node));
    return model;
}

int segmentsFor(int level) { return level == 1 ? 10 : level == 2 ? 7 : 5; }
int pick(int level, int near, int middle, int far) { return level == 1 ? near : level == 2 ? middle : far; }

// An oak-like tree about 26 high: a stout trunk, branches into a round crown.
ModelFile broadleaf(int level) {
    MeshBuilder wood = trunk(1.1f, 0.55f, 14.0f, segmentsFor(level), kBark);
    const int branches = pick(level, 4, 2, 0);
    for (int i = 0; i < branches; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + 0.3f) / static_cast<float>(branches);
        wood.append(branch({0.0f, 9.0f + static_cast<float>(i), 0.0f},
                           {5.5f * std::cos(a), 16.0f + 1.5f * static_cast<float>(i % 2), 5.5f * std::sin(a)}, 0.3f,
                           kBark));
    }
    Crown crown{{0.0f, 8.0f, 0.0f}, {8.5f, 6.5f, 8.5f}, pick(level, 22, 11, 4), level == 3 ? 14.0f : 9.5f, {}, 301};
    crown.layers = level == 3 ? std::vector<std::pair<float, float>>{{-1.0f, 8.5f}, {3.0f, 6.5f}}
                              : std::vector<std::pair<float, float>>{{-2.5f, 8.5f}, {1.0f, 8.0f}, {4.5f, 5.5f}};
    return treeOf(std::move(wood), crown, 8.5f, level, kLeaves);
}

// A spruce about 31 high: a tall trunk, tiers of needle sprays narrowing to
// the tip, and crossed cards of its cone for the side view.
ModelFile conifer(int level) {
    MeshBuilder wood = trunk(0.8f, 0.25f, 30.0f, segmentsFor(level), kBark);
    const int tiers = pick(level, 8, 5, 3);
    Crown crown{{0.0f, 10.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0, 0.0f, {}, 311};
    for (int t = 0; t < tiers; ++t) {
        const float f = static_cast<float>(t) / static_cast<float>(tiers);
        crown.layers.push_back({-6.0f + 22.0f * f, 8.0f * (1.0f - f) + 1.2f});
    }
    MeshBuilder cone;
    const D3DXVECTOR3 middle(0.0f, 13.0f, 0.0f), centre(0.0f, 10.0f, 0.0f);
    crossedCards(cone, middle, 17.0f, 28.0f, 0.4f, kNeedleCone, centre);
    if (level == 1) crossedCards(cone, middle, 17.0f, 28.0f, 0.4f + kPi / 4.0f, kNeedleCone, centre);
    return treeOf(std::move(wood), crown, 4.0f, level, kNeedleTier, std::move(cone));
}

// A birch about 24 high: a slender white trunk and a narrow, tall crown.
ModelFile birch(int level) {
    MeshBuilder wood = trunk(0.55f, 0.25f, 19.0f, segmentsFor(level), kBirchBark);
    Crown crown{{0.0f, 9.0f, 0.0f}, {4.5f, 7.5f, 4.5f}, pick(level, 14, 8, 3), level == 3 ? 9.0f : 6.5f,
                {{-3.0f, 5.0f}, {2.0f, 4.5f}}, 321};
    return treeOf(std::move(wood), crown, 8.0f, level, kLeaves);
}

}  // namespace

ModelFile treeModel(TreeKind kind, int level) {
    switch (kind) {
    case TreeKind::conifer: return conifer(level);
    case TreeKind::birch: return birch(level);
    case TreeKind::broadleaf: break;
    }
    return broadleaf(level);
}

// A bush about 7 high and 12 across: a stub of stem under a low mound of
// leaf clusters.
ModelFile bushModel(int level) {
    Crown crown{{0.0f, 1.5f, 0.0f}, {5.0f, 2.5f, 5.0f}, pick(level, 10, 6, 2), level == 3 ? 8.0f : 5.5f,
                {{1.0f, 5.0f}}, 331};
    ModelFile model = treeOf(trunk(0.4f, 0.2f, 2.0f, 4, kBark), crown, 1.0f, level, kLeaves);
    model.root.name = "bush";
    return model;
}

}  // namespace resgen
