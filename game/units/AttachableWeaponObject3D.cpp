/*
 * Draws a hand-held weapon model and works out where its shots, cartridges and blades sit in the
 * world. Nodes are looked up once, at construction, and every later call works from those stored
 * lists. A point is the node's rest matrix carried by the owner's grip matrix, so the weapon
 * follows the hand without a pose of its own. Bounds and hit tests go to the owner, which must
 * therefore outlive the weapon.
 */
#include "game/units/AttachableWeaponObject3D.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/units/BladeTable.h"
#include "game/units/IBulletFactory.h"
#include "game/units/ICommandUnit.h"
#include "game/units/ModelNodes.h"
#include "game/units/VantorObject3D.h"
#include "game/units/UnitTable.h"

namespace {

// The order here sets the fire point index. Nodes that are absent leave no gap: without "weapon1",
// "weapon1_1" gets index 0.
const char* const kFirePointNames[] = {"weapon1", "weapon1_1", "weapon1_2", "weapon1_3", "weapon1_4"};
const char* const kCt1Name = "ct1";
const char* const kBladeNodeNames[] = {"B_start", "B_goal", "B_mid"};

}  // namespace

AttachableWeaponObject3D::AttachableWeaponObject3D(bool, VantorObject3D& owner, QZCommonLib::IObject3D* model,
                                                   const WeaponSpec& spec, bool lookUp)
    : owner_(owner), model_(model) {
    if (!lookUp) return;
    QZCommonLib::LinkedMesh* root = modelRoot(model_);
    for (const char* name : kFirePointNames) appendFoundNode(&firePoints_, root, name);
    for (const char* name : kBladeNodeNames) appendFoundNode(&bladeNodes_, root, name);
    appendFoundNode(&ct1Nodes_, root, kCt1Name);
    // Must follow the lookups, because it counts the blade nodes. Called from a constructor, this
    // virtual call runs this class's version even for a derived object.
    createBlades(spec);
}

AttachableWeaponObject3D::~AttachableWeaponObject3D() = default;

// ---------------------------------------------------------------- the model face

void AttachableWeaponObject3D::drawPosed(QZCommonLib::IPoseControle* pose) {
    if (model_) model_->drawPosed(pose);
}

void AttachableWeaponObject3D::drawShadowVolumes(QZCommonLib::IPoseControle* pose) {
    if (model_) model_->drawShadowVolumes(pose);
}

void AttachableWeaponObject3D::drawPosedKeepMaterial(QZCommonLib::IPoseControle* pose) {
    if (model_) model_->drawPosedKeepMaterial(pose);
}

const QZCommonLib::BoundingBox* AttachableWeaponObject3D::boundingBox() {
    return owner_.boundingBox();
}

bool AttachableWeaponObject3D::hitTest(QZCommonLib::Segment* query, const D3DXMATRIX& matrix,
                                       QZCommonLib::IPoseControle* pose) {
    return owner_.hitTest(query, matrix, pose);
}

// ---------------------------------------------------------------- points

D3DXMATRIX* AttachableWeaponObject3D::getFireMatrix(D3DXMATRIX* out, int32_t index,
                                                    QZCommonLib::IPoseControle* bodyPose) {
    QZCommonLib::LinkedMesh* node = nullptr;
    // The index is not reduced by the number of fire points. With two fire points and three blade
    // nodes, 0 and 1 give fire points and 2 gives the third blade node.
    if (index >= 0 && index < getFirePointCount())
        node = firePoints_[static_cast<size_t>(index)];
    else if (index >= 0 && index < getBladeNodeCount())
        node = bladeNodes_[static_cast<size_t>(index)];
    if (node == nullptr) return D3DXMatrixIdentity(out);
    // Direct3D multiplies row vectors, so the left matrix applies first: from the node to the
    // model, then from the model to the hand.
    D3DXMATRIX point, grip;
    restNodeMatrix(&point, node);
    owner_.getWeaponGripMatrix(&grip, bodyPose);
    *out = point * grip;
    return out;
}

D3DXVECTOR3* AttachableWeaponObject3D::getWhipPointA(D3DXVECTOR3* out) {
    *out = D3DXVECTOR3(0, 0, 0);
    return out;
}

D3DXVECTOR3* AttachableWeaponObject3D::getWhipPointB(D3DXVECTOR3* out) {
    *out = D3DXVECTOR3(0, 0, 0);
    return out;
}

D3DXMATRIX* AttachableWeaponObject3D::getCt1Matrix(D3DXMATRIX* out) {
    return restNodeMatrix(out, ct1Nodes_.empty() ? nullptr : ct1Nodes_.front());
}

// ---------------------------------------------------------------- blades

void AttachableWeaponObject3D::createBlades(const WeaponSpec& spec) {
    const EffectNameHandle* effect = spec.muzzleEffect;
    if (getBladeNodeCount() < 2 || effect == nullptr || effect->factory == nullptr || !effect->factory->isBlade())
        return;
    QZCommonLib::LinkedMesh* root = modelRoot(model_);
    D3DXVECTOR3 places[3];
    // Entries point into the local array above and stay null for a missing node. Any two of the
    // three nodes pass the count test, so each entry can be null.
    const D3DXVECTOR3* found[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        QZCommonLib::LinkedMesh* node = findModelNode(root, kBladeNodeNames[i]);
        if (node == nullptr) continue;
        D3DXMATRIX rest;
        restNodeMatrix(&rest, node);
        places[i] = D3DXVECTOR3(rest._41, rest._42, rest._43);
        found[i] = &places[i];
    }
    // The names are listed as start, goal, mid, but the points are passed as start, mid, goal,
    // hence the swapped indexes.
    makeBlades(bladeKindOf(effect->name), BladePoints{found[0], found[2], found[1]}, blades_);
}

void AttachableWeaponObject3D::drawBlades(ICommandUnit* unit) {
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    for (const std::unique_ptr<IBeamCutlery>& blade : blades_) {
        // The blade is tested first, so the unit is not touched when there are no blades. An
        // inactive unit's blades are neither updated nor drawn.
        if (!blade || !unit->isActive()) continue;
        D3DXMATRIX grip;
        owner_.getWeaponGripMatrix(&grip);
        framework->pushMatrix();
        framework->multMatrix(grip);
        blade->update();
        blade->draw();
        framework->popMatrix();
    }
}
