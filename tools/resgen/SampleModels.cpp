#include "tools/resgen/SampleModels.h"

#include "tools/resgen/Generators.h"
#include "tools/resgen/MapObjectArt.h"
#include "tools/resgen/Modeller.h"

#include <algorithm>
#include <cmath>

namespace resgen {

const char* const kSkyModelName = "Resource\\SkyObject\\sora.gdt";
const char* const kTreeLodName = "Resource\\field\\mapobjects\\tree01.lod";
const char* const kHouseModelName = "Resource\\field\\mapobjects\\house01.gdt";
const char* const kFigureModelName = "Resource\\Model\\testfigure.gdt";
const char* const kGrenadeModelName = "Resource\\Bullet\\grenade01.gdt";

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr const char* kMapObjectDirectory = "Resource\\field\\mapobjects\\";
// The pack of the models: plain and compressed.
constexpr int kModelPack = 2;

// A small hash of a texel, for a little deterministic grain.
uint32_t grain(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return (h ^ (h >> 16)) & 0x0F;
}

uint32_t shade(uint32_t rgb, uint32_t amount) {
    auto channel = [&](int shift) {
        const uint32_t c = (rgb >> shift) & 0xFF;
        return (c > amount ? c - amount : 0) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// An atlas of horizontal bands of the given colours, band i at
// v = i / n .. (i + 1) / n.
QZCommonLib::TextureRecord bands(const std::vector<uint32_t>& colours) {
    const uint32_t side = 16;
    const uint32_t rows = side * static_cast<uint32_t>(colours.size());
    return makeTexture(side, rows, [&](uint32_t x, uint32_t y) { return shade(colours[y / side], grain(x, y)); });
}

MeshBuilder boxMesh(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    MeshBuilder builder;
    builder.box(lo, hi);
    return builder;
}

// A limb hanging from a joint at position: the joint swings it, the limb's
// mesh lies in the joint's frame, from y = -length up to 0.
ModelNode limb(const std::string& side, const char* joint, const char* part, const D3DXVECTOR3& position,
               float half, float length, int band, float phase) {
    ModelNode node;
    node.name = std::string(joint) + side;
    node.position = position;
    node.rotationKeys = swingKeys({1, 0, 0}, kWalkLength, 4 * 160,
                                  [phase](float t) { return 0.6f * std::sin(2 * kPi * t + phase); });
    node.rotation = node.rotationKeys.front().value;
    MeshBuilder mesh = boxMesh({-half, -length, -half}, {half, 0.0f, half});
    node.children.push_back(meshNode(std::string(part) + side, std::move(inBand(mesh, band, 4))));
    return node;
}

}  // namespace

// ---------------------------------------------------------------- the models

ModelFile skyDome() {
    // A whole sphere seen from inside: the sky shows wherever the terrain
    // does not, also below the horizon beyond the far plane. The texture is
    // pale from the nadir up to the horizon (v from 1 to 0.5) and deepens
    // to blue at the zenith (v = 0). The dome is drawn round the eye, so its
    // radius only has to stay inside the distance fog's start (100) to be
    // seen unfogged.
    std::vector<std::pair<float, float>> profile;
    const float radius = 95.0f;
    for (int i = -6; i <= 6; ++i) {
        const float elevation = kPi / 2 * static_cast<float>(i) / 6;
        profile.push_back({radius * std::cos(elevation), radius * std::sin(elevation)});
    }
    profile.front().first = 0.0f;
    profile.back().first = 0.0f;
    MeshBuilder dome;
    dome.lathe(profile, 24, true);
    ModelFile model;
    ModelMaterial material = texturedMaterial(makeTexture(4, 32, [](uint32_t, uint32_t y) {
        // 0 at the zenith, 255 from the horizon down; pale only near the horizon.
        const float v = std::min(static_cast<float>(y) / 15.5f, 1.0f);
        const auto t = static_cast<uint32_t>(255.0f * v * v * v);
        return (0x30 + t * 0x98 / 255) << 16 | (0x60 + t * 0x7C / 255) << 8 | (0xE0 + t * 0x10 / 255);
    }));
    material.emissiveScale = 1.0f;  // the sky is not lit
    model.materials.push_back(std::move(material));
    model.root = meshNode("sky", std::move(dome));
    return model;
}

ModelFile tree(int level) { return treeModel(TreeKind::broadleaf, level); }

std::string treeLevelFile(int level) {
    return "tree01_" + std::to_string(level) + ".gdt";
}

float treeLevelDistance(int level) {
    return level == 1 ? 60.0f : level == 2 ? 200.0f : 100000.0f;
}

ModelFile house() {
    ModelFile model;
    model.materials.push_back(texturedMaterial(bands({0xD8C8A8, 0x8B2E1E})));
    model.root.name = "house";
    MeshBuilder walls = boxMesh({-3.0f, 0.0f, -2.0f}, {3.0f, 3.0f, 2.0f});
    MeshBuilder roof;
    roof.wedge({-3.4f, 3.0f, -2.4f}, {3.4f, 5.0f, 2.4f});
    model.root.children.push_back(meshNode("walls", std::move(inBand(walls, 0, 2))));
    model.root.children.push_back(meshNode("roof", std::move(inBand(roof, 1, 2))));
    return model;
}

ModelFile testFigure() {
    ModelFile model;
    // Bands: torso red, legs blue, arms and head skin, (spare) dark.
    model.materials.push_back(texturedMaterial(bands({0xC62828, 0x1E4FC8, 0xE8B890, 0x303030})));
    ModelNode& root = model.root;
    root.name = "figure";
    MeshBuilder torso = boxMesh({-0.35f, 0.9f, -0.2f}, {0.35f, 1.6f, 0.2f});
    root.children.push_back(meshNode("torso", std::move(inBand(torso, 0, 4))));
    MeshBuilder head;
    head.lathe({{0.0f, 1.62f}, {0.18f, 1.66f}, {0.2f, 1.8f}, {0.16f, 1.94f}, {0.0f, 2.0f}}, 12, false);
    root.children.push_back(meshNode("head", std::move(inBand(head, 2, 4))));
    for (const auto& [side, x] : {std::pair<std::string, float>{"_L", -1.0f}, {"_R", 1.0f}}) {
        const float phase = x < 0 ? 0.0f : kPi;
        root.children.push_back(limb(side, "hip", "leg", {0.18f * x, 0.9f, 0.0f}, 0.13f, 0.9f, 1, phase));
        root.children.push_back(limb(side, "shoulder", "arm", {0.46f * x, 1.55f, 0.0f}, 0.1f, 0.65f, 2, phase + kPi));
    }
    return model;
}

ModelFile grenade() {
    ModelFile model;
    model.materials.push_back(texturedMaterial(bands({0x55652E, 0x2A2A26})));
    model.root.name = "grenade";
    ModelNode body;
    body.name = "g_body";
    body.position = {0.0f, 0.0f, 0.0f};
    std::vector<ModelKey<QZCommonLib::Quaternion>> turn =
        swingKeys({1, 0, 0}, kGrenadeLastKey - kGrenadeFirstKey, 5 * 160, [](float t) { return 2 * kPi * t; });
    for (ModelKey<QZCommonLib::Quaternion>& key : turn) key.frame += kGrenadeFirstKey;
    body.rotationKeys = std::move(turn);
    body.rotation = body.rotationKeys.front().value;
    MeshBuilder shell;
    shell.lathe({{0.0f, -1.2f}, {0.8f, -0.9f}, {1.0f, 0.0f}, {0.8f, 0.9f}, {0.0f, 1.2f}}, 12, false);
    body.children.push_back(meshNode("g_shell", std::move(inBand(shell, 0, 2))));
    MeshBuilder cap = boxMesh({-0.35f, 1.1f, -0.35f}, {0.35f, 1.6f, 0.35f});
    body.children.push_back(meshNode("g_cap", std::move(inBand(cap, 1, 2))));
    model.root.children.push_back(std::move(body));
    return model;
}

// ---------------------------------------------------------------- the generator

void generateModels(const GeneratorContext&, ResourceOutput& output) {
    output.packed(kModelPack, kSkyModelName, writeGdt(skyDome()));
    std::vector<LodLine> levels;
    for (int level = 1; level <= 3; ++level) {
        output.packed(kModelPack, kMapObjectDirectory + treeLevelFile(level), writeGdt(tree(level)));
        levels.push_back({treeLevelFile(level), treeLevelDistance(level), level < 3});
    }
    output.packed(kModelPack, kTreeLodName, writeLod(levels));
    output.packed(kModelPack, kHouseModelName, writeGdt(house()));
    output.packed(kModelPack, kFigureModelName, writeGdt(testFigure()));
    output.packed(kModelPack, kGrenadeModelName, writeGdt(grenade()));
}

}  // namespace resgen
