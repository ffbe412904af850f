/*
 * Loads the models of a map-object name and draws single placements with them. The constructor
 * fills the stage slots, and draw picks one by the instance's stage. For a collidable instance,
 * draw first copies the topple state into members and then passes itself to the model as the pose,
 * with parentMatrix turning that state into node matrices. The members therefore describe only the
 * placement being drawn, and two draws of the same object must not overlap.
 */
#include "commonlib/field/MapObject3D.h"

#include "commonlib/models/LinkedMesh.h"
#include "commonlib/models/LODObject3D.h"
#include "commonlib/models/Object3D.h"
#include "commonlib/models/Object3DFactory.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

namespace QZCommonLib {

namespace {

// The three detail levels prefix_1.gdt .. prefix_3.gdt.
IObject3D* detailLevels(const std::string& prefix, const MapObjectAttribute& attribute, bool pack) {
    // The entries keep pointers into these strings, so the strings must stay alive and unchanged
    // until makeLODObject3D returns. The fourth table slot stays null.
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
    D3DXMatrixIdentity(&pose_);
    std::string base = directory + attribute.name;
    if (attribute.singleModel) {
        std::string path = base + ".gdt";
        while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
        models_[0].reset(createObject3D(path));
        if (auto* single = dynamic_cast<Object3D*>(models_[0].get())) single->collapse();
    } else if (attribute.kind != MapObjectAttribute::kPack) {
        // For a base ending in "tree", stage 2 loads tree_D2_1.gdt to tree_D2_3.gdt.
        for (int k = 0; k < 4; ++k) models_[static_cast<std::size_t>(k)].reset(detailLevels(base + "_D" + std::to_string(k), attribute, false));
    } else {
        models_[0].reset(detailLevels(base, attribute, true));
    }
}

MapObject3D::~MapObject3D() = default;

void MapObject3D::draw(const HeightMap::MapObjectPlacement* placement) {
    if (placement == nullptr) {
        if (models_[0] != nullptr) models_[0]->drawAtFrame(0);
        return;
    }
    const MapObjectInstance& instance = placement->instance;
    IObject3D* model = this->model(instance.stage());
    if (model == nullptr) return;
    AbstractDX9Wrapper::instance()->translate(placement->position.x, placement->position.y, placement->position.z);
    // Leaves after the translation, which does no harm because the caller pops the matrix.
    if (instance.hasFallen()) return;
    if (instance.isCollidable()) {
        toppleAngle_ = instance.toppleAngle();
        sinkDepth_ = instance.sinkDepth();
        // Points into the placement's instance, so it is good only while that placement exists;
        // the next draw of a collidable instance replaces it.
        pushDirection_ = &instance.pushDirection();
        model->drawPosed(this);
    } else {
        model->drawAtFrame(static_cast<std::int32_t>(instance.frame()));
    }
}

// Returns the one shared matrix, which the next call may overwrite. A mesh without a parent gets
// what the previous call left there.
const D3DXMATRIX* MapObject3D::parentMatrix(const LinkedMesh* node) {
    if (node->mesh() == nullptr) {
        D3DXMatrixTranslation(&pose_, 0.0f, -sinkDepth_, 0.0f);
    } else if (node->parent() != nullptr) {
        pose_ = toppleTurn(node->parent()->position(), pushDirection_, toppleAngle_);
    }
    return &pose_;
}

D3DXMATRIX toppleTurn(const D3DXVECTOR3& parentPosition, const D3DXVECTOR3* pushDirection, float angle) {
    const D3DXVECTOR3& p = parentPosition;
    D3DXVECTOR3 axis(p.x, 0.0f, p.z);
    if (pushDirection != nullptr) axis = D3DXVECTOR3(p.x - pushDirection->x, 0.0f, p.z - pushDirection->z);
    // For a parent at (3, y, 4) and no push direction the axis becomes (0.6, 0, 0.8); for (0, y,
    // 5) it becomes (1, 0, 5). A parent exactly at the push position gives (1, 0, 0).
    if (axis.x == 0.0f) axis.x = 1.0f;
    else D3DXVec3Normalize(&axis, &axis);
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &axis, angle);
    return turn;
}

}  // namespace QZCommonLib
