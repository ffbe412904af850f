/*
 * Turns an attribute row into file names and loads up to four models, one per damage stage. The
 * row picks between a single file, one set of detail levels and four sets; stages that get no
 * model stay null.
 */
#include "commonlib/MapObject3D.h"

#include "commonlib/LODObject3D.h"
#include "commonlib/Object3D.h"
#include "commonlib/Object3DFactory.h"

namespace QZCommonLib {

namespace {

// The three detail levels prefix_1.gdt .. prefix_3.gdt.
IObject3D* detailLevels(const std::string& prefix, const MapObjectAttribute& attribute, bool pack) {
    // The entries point into these strings, and the table points to the entries, so all three
    // arrays must stay in place until the call below returns.
    std::string paths[3];
    LODEntry entries[3];
    const LODEntry* table[4] = {};
    for (int l = 0; l < 3; ++l) {
        paths[l] = prefix + "_" + std::to_string(l + 1) + ".gdt";
        entries[l] = {paths[l].c_str(), attribute.lodDistances[l], static_cast<std::uint8_t>(pack ? 1 : 0)};
        table[l] = &entries[l];
    }
    return makeLODObject3D(table);
}

}  // namespace

MapObject3D::MapObject3D(const std::string& directory, const MapObjectAttribute& attribute) {
    std::string base = directory + attribute.name;
    if (attribute.singleModel) {
        std::string path = base + ".gdt";
        while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
        models_[0].reset(createObject3D(path));
        if (auto* single = dynamic_cast<Object3D*>(models_[0].get())) single->collapse();
    } else if (attribute.kind != MapObjectAttribute::kPack) {
        // Stage 2 at its third level, for example, reads base_D2_3.gdt.
        for (int k = 0; k < 4; ++k) models_[static_cast<std::size_t>(k)].reset(detailLevels(base + "_D" + std::to_string(k), attribute, false));
    } else {
        models_[0].reset(detailLevels(base, attribute, true));
    }
}

MapObject3D::~MapObject3D() = default;

}  // namespace QZCommonLib
