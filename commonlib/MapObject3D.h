// The models of one map-object name: one per damage stage, loaded from the
// map-object folder by the rules of the name's attribute row.
#pragma once

#include "commonlib/IObject3D.h"
#include "commonlib/MapObjectAttribute.h"

#include <array>
#include <memory>
#include <string>

namespace QZCommonLib {

class MapObject3D {
public:
    // base = directory + name. A single-model object: base.gdt, collapsed,
    // for stage 0 only. A "pack" object: the detail levels base_1..3.gdt
    // (collapsed) for stage 0 only. Any other kind: base_D<k>_1..3.gdt for
    // each stage k = 0..3. Detail distances from the attribute; the global
    // detail mode picks the levels. A missing file throws (the map's load
    // fails with it).
    MapObject3D(const std::string& directory, const MapObjectAttribute& attribute);
    ~MapObject3D();
    MapObject3D(const MapObject3D&) = delete;
    MapObject3D& operator=(const MapObject3D&) = delete;

    // The model of damage stage 0..3; null: the stage draws nothing.
    IObject3D* model(int stage) const { return models_[static_cast<std::size_t>(stage)].get(); }

private:
    std::array<std::unique_ptr<IObject3D>, 4> models_;
};

}  // namespace QZCommonLib
