// The map-object models the battlefield's attribute table asks for, under
// "Resource\field\mapobjects\": the house in its four damage stages (each in
// three detail levels, house01_D<k>_<l>.gdt), the bush in three detail levels
// (bush01_<l>.gdt) and the single-model rock (rock01.gdt). Sizes follow the
// cells they take (20 units a cell): a house fills its 2 x 2 cells from its
// position towards +x and +z, so that bullets meet it where units are stopped.
#include "tools/resgen/Generators.h"
#include "tools/resgen/Modeller.h"
#include "tools/resgen/ModelWriter.h"

#include <string>
#include <utility>

namespace resgen {

namespace {

constexpr int kMapObjectPack = 1;
const std::string kFolder = "Resource\\field\\mapobjects\\";

// One node per part, all in one flat-coloured material per model.
struct Part {
    const char* name;
    MeshBuilder mesh;
};

std::string writeModel(const char* name, uint32_t colour, std::vector<Part> parts) {
    ModelFile model;
    ModelMaterial material;
    material.ambient = {0.4f, 0.4f, 0.4f, 1.0f};
    material.texture = makeTexture(4, 4, [colour](uint32_t x, uint32_t y) { return (x + y) % 2 ? colour : colour - 0x101010; });
    model.materials.push_back(std::move(material));
    model.root.name = name;
    for (Part& part : parts) {
        ModelNode node;
        node.name = part.name;
        node.mesh = part.mesh.take();
        model.root.children.push_back(std::move(node));
    }
    return writeGdt(model);
}

MeshBuilder box(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    MeshBuilder mesh;
    mesh.box(lo, hi);
    return mesh;
}

// Stage 0 whole, 1 with its roof fallen in, 2 a shell of low walls, 3 rubble;
// the far detail level is one block.
std::string house(int stage, int level) {
    const float wall = stage == 0 ? 22.0f : stage == 1 ? 18.0f : stage == 2 ? 9.0f : 3.0f;
    std::vector<Part> parts;
    if (level == 3 || stage == 3) {
        parts.push_back({"block", box({2.0f, 0.0f, 2.0f}, {38.0f, wall, 38.0f})});
    } else {
        parts.push_back({"walls", box({2.0f, 0.0f, 2.0f}, {38.0f, wall, 38.0f})});
        if (stage < 2) {
            MeshBuilder roof;
            roof.wedge({0.0f, wall, 0.0f}, {40.0f, wall + (stage == 0 ? 12.0f : 4.0f), 40.0f});
            parts.push_back({"roof", std::move(roof)});
        }
        if (level == 1) parts.push_back({"chimney", box({28.0f, wall, 8.0f}, {32.0f, wall + 14.0f, 12.0f})});
    }
    return writeModel("house", 0xB89878, std::move(parts));
}

std::string bush(int level) {
    MeshBuilder crown;
    crown.lathe({{0.0f, 0.0f}, {5.0f, 1.5f}, {4.0f, 4.5f}, {0.0f, 6.0f}}, level == 1 ? 12 : level == 2 ? 8 : 4, false);
    std::vector<Part> parts;
    parts.push_back({"bush", std::move(crown)});
    return writeModel("bush", 0x3E7D3A, std::move(parts));
}

std::string rock() {
    MeshBuilder stone;
    stone.lathe({{0.0f, 0.0f}, {6.0f, 0.5f}, {5.0f, 3.5f}, {0.0f, 5.0f}}, 7, false);
    std::vector<Part> parts;
    parts.push_back({"rock", std::move(stone)});
    return writeModel("rock", 0x8A8580, std::move(parts));
}

}  // namespace

void generateMapObjectModels(const GeneratorContext&, ResourceOutput& output) {
    for (int level = 1; level <= 3; ++level) {
        const std::string l = std::to_string(level);
        for (int stage = 0; stage < 4; ++stage)
            output.packed(kMapObjectPack, kFolder + "house01_D" + std::to_string(stage) + "_" + l + ".gdt", house(stage, level));
        output.packed(kMapObjectPack, kFolder + "bush01_" + l + ".gdt", bush(level));
    }
    output.packed(kMapObjectPack, kFolder + "rock01.gdt", rock());
}

}  // namespace resgen
