// The map-object models the battlefield's attribute table names, under
// "Resource\field\mapobjects\": the house in its four damage stages, each in
// three detail levels (house01_D<k>_<l>.gdt); the bush, the spruce
// (tree02), the birch (tree03), the fence and the stone wall in three
// detail levels (<name>_<l>.gdt); the boulders as single models
// (rock01..03.gdt). The broadleaf tree (tree01) comes with the sample models.
// Sizes follow the cells they take (20 units a cell). Besides the boulders
// this file holds the fence and the wall.
#include "tools/resgen/MapObjectArt.h"

#include "tools/resgen/Generators.h"
#include "tools/resgen/MapTextures.h"
#include "tools/resgen/Modeller.h"
#include "tools/resgen/Noise.h"
#include "tools/resgen/Painting.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace resgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kMapObjectPack = 1;
const std::string kFolder = "Resource\\field\\mapobjects\\";

ModelFile singleMesh(const char* name, ModelMaterial material, MeshBuilder&& mesh) {
    ModelFile model;
    model.materials.push_back(std::move(material));
    model.root.name = name;
    model.root.children.push_back(meshNode(name, std::move(mesh)));
    return model;
}

// Stone with its lichen, and greyer and finer for the boulders' faces.
ModelMaterial stoneMaterial() {
    static const Picture stone = paintPicture(128, 128, [](float u, float v) {
        return scaled(rockTexel(u, v), 0.95f + 0.1f * gradientNoise(u, v, 64, 601));
    });
    return texturedMaterial(textureRecord(stone));
}

// A lump of stone: a lathed ball of radius (rx, ry, rz) pushed in and out by
// noise over its surface, standing on its lowest part sunk 0.6 into the
// ground, turned by angle.
MeshBuilder boulder(const D3DXVECTOR3& at, const D3DXVECTOR3& radius, float roughness, int segments, float angle,
                    uint32_t seed) {
    std::vector<std::pair<float, float>> profile;
    const int rings = std::max(segments / 2, 3);
    for (int i = 0; i <= rings; ++i) {
        const float a = -kPi / 2.0f + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.push_back({i == 0 || i == rings ? 0.0f : std::cos(a), std::sin(a)});
    }
    MeshBuilder mesh;
    mesh.lathe(profile, segments, false);
    mesh.displace([&](const D3DXVECTOR3& p) {
        // Over the unit ball: two noises of the direction make lumps and facets.
        const float n = 0.6f * gradientNoise(p.x * 0.4f + 0.5f, p.z * 0.4f + 0.5f, 5, seed) +
                        0.4f * gradientNoise(p.y * 0.4f + 0.5f, p.x * 0.4f + 0.5f, 7, seed + 1);
        return p * (roughness * n);
    });
    D3DXMATRIX scale, turn, move;
    D3DXMatrixScaling(&scale, radius.x, radius.y, radius.z);
    D3DXMatrixRotationY(&turn, angle);
    D3DXMatrixTranslation(&move, at.x, at.y + radius.y * 0.7f - 0.6f, at.z);
    const D3DXMATRIX placed = scale * turn * move;
    mesh.transform(placed);
    return mesh;
}

// Weathered grey boards.
ModelMaterial woodMaterial() {
    static const Picture wood = paintPicture(64, 64, [](float u, float v) {
        const float grain = fractalNoise(u, v, 16, 2, 3, 0.5f, 611);
        return scaled(mix({0.36f, 0.32f, 0.27f}, {0.55f, 0.51f, 0.44f}, 0.5f + 0.4f * grain),
                      0.9f + 0.1f * gradientNoise(u, v, 32, 612));
    });
    return texturedMaterial(textureRecord(wood));
}

void addBox(MeshBuilder& mesh, const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    MeshBuilder part;
    part.box(lo, hi);
    mesh.append(std::move(part));
}

}  // namespace

ModelFile rockModel(int shape) {
    MeshBuilder mesh;
    switch (shape) {
    case 0:  // a rounded boulder with two stones at its foot
        mesh.append(boulder({0.0f, 0.0f, 0.0f}, {6.0f, 4.5f, 5.0f}, 0.25f, 14, 0.3f, 621));
        mesh.append(boulder({6.5f, 0.0f, 3.0f}, {1.8f, 1.3f, 1.5f}, 0.3f, 8, 1.0f, 622));
        mesh.append(boulder({-5.0f, 0.0f, -4.5f}, {1.3f, 0.9f, 1.2f}, 0.3f, 7, 2.0f, 623));
        break;
    case 1:  // a low, broad slab split in two
        mesh.append(boulder({-2.0f, 0.0f, 0.0f}, {6.5f, 2.2f, 4.5f}, 0.3f, 12, 0.8f, 631));
        mesh.append(boulder({4.5f, 0.0f, 1.0f}, {3.0f, 1.8f, 3.5f}, 0.35f, 10, 2.3f, 632));
        break;
    default:  // a tall, jagged crag
        mesh.append(boulder({0.0f, 0.0f, 0.0f}, {3.8f, 7.5f, 3.4f}, 0.45f, 9, 0.0f, 641));
        mesh.append(boulder({3.5f, 0.0f, -2.0f}, {2.2f, 3.0f, 2.0f}, 0.4f, 8, 1.4f, 642));
        break;
    }
    return singleMesh("rock", stoneMaterial(), std::move(mesh));
}

// Posts every 5 units with two rails and pickets between them (fewer by level).
ModelFile fenceModel(int level) {
    MeshBuilder mesh;
    for (float x = -10.0f; x <= 10.0f; x += 5.0f) addBox(mesh, {x - 0.3f, -0.5f, -0.3f}, {x + 0.3f, 6.0f, 0.3f});
    for (const float y : {1.8f, 4.6f}) addBox(mesh, {-10.0f, y, 0.3f}, {10.0f, y + 0.5f, 0.6f});
    if (level < 3) {
        const float step = level == 1 ? 1.0f : 2.5f;
        for (float x = -9.5f; x < 10.0f; x += step) {
            if (std::fabs(std::remainder(x, 5.0f)) < 0.5f) continue;  // a post stands there
            addBox(mesh, {x - 0.3f, 0.2f, 0.6f}, {x + 0.3f, 5.4f + 0.3f * std::fabs(std::remainder(x, 2.0f)), 0.75f});
        }
    }
    return singleMesh("fence", woodMaterial(), std::move(mesh));
}

// Courses of field stones, the top ragged (fewer and larger stones by level).
// The wall runs along z, as the band of walls across the open ground does
// (map objects stand unturned).
ModelFile wallModel(int level) {
    MeshBuilder mesh;
    if (level == 3) {
        addBox(mesh, {-1.2f, -0.5f, -10.0f}, {1.2f, 3.6f, 10.0f});
    } else {
        const int perCourse = level == 1 ? 8 : 5, courses = level == 1 ? 3 : 2;
        for (int c = 0; c < courses; ++c) {
            const float height = 4.0f / static_cast<float>(courses);
            for (int i = 0; i < perCourse; ++i) {
                const float w = 20.0f / static_cast<float>(perCourse);
                const float shift = c % 2 ? w / 2.0f : 0.0f;
                const float z = -10.0f + w * (static_cast<float>(i) + 0.5f) + shift;
                if (z > 10.0f) continue;
                const float lift = 0.4f * latticeUnit(i, c, 651);
                mesh.append(boulder({0.0f, height * static_cast<float>(c), z},
                                    {1.3f - 0.15f * static_cast<float>(c), height * 0.6f + lift, w * 0.55f}, 0.2f,
                                    level == 1 ? 8 : 6, 0.1f * latticeUnit(i, c, 652), 653 + static_cast<uint32_t>(c * 16 + i)));
            }
        }
    }
    return singleMesh("wall", stoneMaterial(), std::move(mesh));
}

void generateMapObjectModels(const GeneratorContext&, ResourceOutput& output) {
    auto write = [&](const std::string& file, const ModelFile& model) {
        output.packed(kMapObjectPack, kFolder + file, writeGdt(model));
    };
    for (int level = 1; level <= 3; ++level) {
        const std::string l = "_" + std::to_string(level) + ".gdt";
        for (int stage = 0; stage < 4; ++stage) write("house01_D" + std::to_string(stage) + l, houseModel(stage, level));
        write("bush01" + l, bushModel(level));
        write("tree02" + l, treeModel(TreeKind::conifer, level));
        write("tree03" + l, treeModel(TreeKind::birch, level));
        write("fence01" + l, fenceModel(level));
        write("wall01" + l, wallModel(level));
    }
    for (int shape = 0; shape < 3; ++shape) write("rock0" + std::to_string(shape + 1) + ".gdt", rockModel(shape));
}

}  // namespace resgen
