// The models of one map-object name: one per damage stage, loaded from the
// map-object folder by the rules of the name's attribute row.
#pragma once

#include "commonlib/field/HeightMap.h"
#include "commonlib/models/IObject3D.h"
#include "commonlib/models/IPoseControle.h"
#include "commonlib/field/MapObjectAttribute.h"

#include <array>
#include <memory>
#include <string>

namespace QZCommonLib {

// While a collidable (toppling) object is drawn, it is also the pose of the
// model's nodes: they sink by the instance's depth and turn by its topple
// angle about a level axis.
class MapObject3D : public IPoseControle {
public:
    // base = directory + name. A single-model object: base.gdt, collapsed,
    // for stage 0 only. A "pack" object: the detail levels base_1..3.gdt
    // (collapsed) for stage 0 only. Any other kind: base_D<k>_1..3.gdt for
    // each stage k = 0..3. Detail distances from the attribute; the global
    // detail mode picks the levels. A missing file throws (the map's load
    // fails with it).
    MapObject3D(const std::string& directory, const MapObjectAttribute& attribute);
    ~MapObject3D() override;
    MapObject3D(const MapObject3D&) = delete;
    MapObject3D& operator=(const MapObject3D&) = delete;

    // The model of damage stage 0..3; null: the stage draws nothing.
    IObject3D* model(int stage) const { return models_[static_cast<std::size_t>(stage)].get(); }

    // With the matrix stack pushed by the caller (main thread). Without a
    // placement: the stage-0 model at frame 0. Otherwise the model of the
    // instance's stage, translated to the placement: nothing once fallen,
    // posed by the topple for a collidable object, else at the instance's
    // frame. A stage without a model draws nothing.
    void draw(const HeightMap::MapObjectPlacement* placement);

    std::int32_t frame(const LinkedMesh*) override { return 0; }
    const D3DXMATRIX* localMatrix(const LinkedMesh*) override { return nullptr; }
    // A node without a mesh sinks; a root mesh keeps the matrix as it is; any
    // other mesh turns by the topple angle about the level axis from the push
    // direction to its parent's position.
    const D3DXMATRIX* parentMatrix(const LinkedMesh* node) override;

private:
    std::array<std::unique_ptr<IObject3D>, 4> models_;
    D3DXMATRIX pose_;
    float toppleAngle_ = 0.0f;
    float sinkDepth_ = 0.0f;
    const D3DXVECTOR3* pushDirection_ = nullptr;
};

// The turn of a toppling object's mesh whose parent node stands at
// parentPosition: by angle about the level axis from the push direction (the
// origin without one) to the parent. An axis whose x is exactly 0 gets x = 1
// and is not normalised first, so a parent straight ahead of the push falls
// about (1, 0, z) and never about a zero axis.
D3DXMATRIX toppleTurn(const D3DXVECTOR3& parentPosition, const D3DXVECTOR3* pushDirection, float angle);

}  // namespace QZCommonLib
