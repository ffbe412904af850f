/*
 * Resolves a built-in weapon's fire points to nodes of the owner's body once, in the constructor,
 * and poses one of them by index when a shot asks for its matrix. For a heat-rod muzzle effect the
 * constructor also tries to create the whip. From then on whip_ alone decides whether drawing and
 * the whip calls reach a whip or fall back.
 */
#include "game/units/InplantedWeapon.h"

#include "game/units/ModelNodes.h"
#include "game/units/UnitCodes.h"
#include "game/units/VantorObject3D.h"
#include "game/units/UnitTable.h"

#include <cp932.h>

#include <stdexcept>
#include <string>

namespace {

// The empty suffix comes first, so the plain name takes index 0 when found: for "gun" the search
// runs gun, gun_1 and on to gun_7, and found nodes keep that order.
const char* const kFireNodeSuffixes[] = {"", "_1", "_2", "_3", "_4", "_5", "_6", "_7"};
const char* const kMeleeFireNodes[] = {"b_start", "b_goal", "b_mid"};
const char* const kWhipNodeNames[] = {"HeatRod"};

// Whether the name is one of the registry's heat-rod fire effects,
// "HEATROD-<unit code>_FIRE".
bool isHeatRodEffect(const EffectNameHandle* effect) {
    if (effect == nullptr || effect->name == nullptr) return false;
    for (std::string_view code : unitcodes::kHeatRod)
        if (effect->name == "HEATROD-" + std::string(code) + "_FIRE") return true;
    return false;
}

}  // namespace

InplantedWeapon::InplantedWeapon(bool lowDetail, VantorObject3D& owner, QZCommonLib::IObject3D* model,
                                 const WeaponSpec& spec)
    : AttachableWeaponObject3D(lowDetail, owner, model, spec, false) {
    QZCommonLib::LinkedMesh* body = owner_.getBodyRoot(lowDetail);
    // A node name wins over the melee test, so a melee weapon that has one does not use the b_
    // nodes. An empty name counts as none.
    if (spec.muzzleNode != nullptr && spec.muzzleNode[0] != '\0') {
        for (const char* suffix : kFireNodeSuffixes) appendFoundNode(&firePoints_, body, spec.muzzleNode + std::string(suffix));
    } else if (spec.cardGroup & 1) {
        for (const char* name : kMeleeFireNodes) appendFoundNode(&firePoints_, body, name);
    } else {
        static const std::string cause = platform::utf8ToCp932(":発射箇所が特定できません");
        // The name may be null, and a std::string must not be built from a null pointer.
        throw std::runtime_error(std::string(spec.name ? spec.name : "") + cause);
    }
    if (isHeatRodEffect(spec.muzzleEffect)) createWhip(lowDetail);
}

// The whip (a member) goes before the blades (the base's).
InplantedWeapon::~InplantedWeapon() = default;

void InplantedWeapon::drawPosed(QZCommonLib::IPoseControle* pose) {
    if (whip_) whip_->drawPosed(pose);
    AttachableWeaponObject3D::drawPosed(pose);
}

void InplantedWeapon::drawShadowVolumes(QZCommonLib::IPoseControle* pose) {
    if (whip_) whip_->drawShadowVolume(pose);
    AttachableWeaponObject3D::drawShadowVolumes(pose);
}

void InplantedWeapon::drawPosedKeepMaterial(QZCommonLib::IPoseControle* pose) {
    if (whip_) whip_->drawKeepMaterial(pose);
    AttachableWeaponObject3D::drawPosedKeepMaterial(pose);
}

const QZCommonLib::BoundingBox* InplantedWeapon::boundingBox() {
    return model_ ? model_->boundingBox() : owner_.boundingBox();
}

D3DXMATRIX* InplantedWeapon::getFireMatrix(D3DXMATRIX* out, int32_t index, QZCommonLib::IPoseControle* bodyPose) {
    // With three fire points, 0 to 2 pick a node, while -1 and 3 hand on a null node instead of
    // reading outside the vector.
    const bool inRange = index >= 0 && index < getFirePointCount();
    return posedNodeMatrix(out, inRange ? firePoints_[static_cast<size_t>(index)] : nullptr, bodyPose);
}

void InplantedWeapon::createWhip(bool lowDetail) {
    // Cleared first so that a repeated call does not collect nodes twice. If nothing is found, an
    // earlier whip stays although the list is now empty. A new whip is built without the owner
    // that setWhipOwner gave the old one.
    whipNodes_.clear();
    QZCommonLib::LinkedMesh* body = owner_.getBodyRoot(lowDetail);
    for (const char* name : kWhipNodeNames) appendFoundNode(&whipNodes_, body, name);
    if (!whipNodes_.empty()) whip_ = std::make_unique<CHeatRod>();
}

void InplantedWeapon::updateWhip(float value) {
    if (whip_) whip_->update(value);
}

void InplantedWeapon::setWhipOwner(ICommandUnit* unit) {
    if (whip_) whip_->setOwner(unit);
}

float InplantedWeapon::getWhipValue() { return whip_ ? whip_->getReach() : 0; }

D3DXVECTOR3* InplantedWeapon::getWhipPointA(D3DXVECTOR3* out) {
    return whip_ ? whip_->getPointA(out) : AttachableWeaponObject3D::getWhipPointA(out);
}

D3DXVECTOR3* InplantedWeapon::getWhipPointB(D3DXVECTOR3* out) {
    return whip_ ? whip_->getPointB(out) : AttachableWeaponObject3D::getWhipPointB(out);
}
