#include "game/units/InplantedWeapon.h"

#include "game/units/ModelNodes.h"
#include "game/units/UnitCodes.h"
#include "game/units/VantorObject3D.h"
#include "game/units/VantorSpec.h"

#include <cp932.h>

#include <stdexcept>
#include <string>

namespace {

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
    if (spec.muzzleNode != nullptr && spec.muzzleNode[0] != '\0') {
        for (const char* suffix : kFireNodeSuffixes) appendFoundNode(&firePoints_, body, spec.muzzleNode + std::string(suffix));
    } else if (spec.cardGroup & 1) {
        for (const char* name : kMeleeFireNodes) appendFoundNode(&firePoints_, body, name);
    } else {
        static const std::string cause = platform::utf8ToCp932(":発射箇所が特定できません");
        throw std::runtime_error(std::string(spec.name ? spec.name : "") + cause);
    }
    if (isHeatRodEffect(spec.muzzleEffect)) createWhip(lowDetail);
}

InplantedWeapon::~InplantedWeapon() = default;

const QZCommonLib::BoundingBox* InplantedWeapon::boundingBox() {
    return model_ ? model_->boundingBox() : owner_.boundingBox();
}

D3DXMATRIX* InplantedWeapon::getFireMatrix(D3DXMATRIX* out, int32_t index, QZCommonLib::IPoseControle* bodyPose) {
    const bool inRange = index >= 0 && index < getFirePointCount();
    return posedNodeMatrix(out, inRange ? firePoints_[static_cast<size_t>(index)] : nullptr, bodyPose);
}

void InplantedWeapon::createWhip(bool lowDetail) {
    whipNodes_.clear();
    QZCommonLib::LinkedMesh* body = owner_.getBodyRoot(lowDetail);
    for (const char* name : kWhipNodeNames) appendFoundNode(&whipNodes_, body, name);
}
