#include "tools/resgen/SampleUnits.h"

#include <map>
#include <stdexcept>

namespace resgen {

namespace {

const AttackFrames kAttackFrames[] = {
    {"HAND_FIRE", false, 301, 369, 330, 349}, {"HAND_CC_G", false, 300, 343, 323, 325},
    {"HAND_CC_S", false, 300, 343, 323, 325}, {"FIX_A", true, 501, 569, 530, 550},
    {"FIX_B", true, 601, 669, 630, 650},      {"HAND_WHIP", true, 300, 399, 356, 398},
};

using S = WeaponShape;

// Ranged weapons in slot 0 at offset 0 and the second weapon at 1000, so
// that each has the whole motion set of its own; the whip keeps the offset
// whose frames its whip table follows.
SampleWeapon machineGun(const char* model, int32_t motion) {
    return {"MG", model, "HAND_FIRE", motion, 0, "arm_r1", nullptr, "MG_FIRE", 400, S::machineGun};
}
SampleWeapon bazooka(const char* model) {
    return {"BZ", model, "HAND_FIRE", 1000, 2, "arm_r1", nullptr, "BAZ_FIRE", 600, S::bazooka};
}
SampleWeapon beamRifle(const char* model, const char* effect) {
    return {"BR", model, "HAND_FIRE", 0, 0, "arm_r1", nullptr, effect, 550, S::beamRifle};
}
SampleWeapon blade(const char* name, const char* model, const char* motion, int32_t offset, const char* effect,
                   WeaponShape shape) {
    return {name, model, motion, offset, 1, nullptr, nullptr, effect, 40, shape};
}

}  // namespace

const AttackFrames& attackFrames(const std::string& key) {
    for (const AttackFrames& frames : kAttackFrames)
        if (key == frames.key) return frames;
    throw std::invalid_argument("no attack motion " + key);
}

const std::vector<SampleUnit>& sampleUnits() {
    static const std::vector<SampleUnit> units = {
        {"side 0 gunner", 0, BodyBuild::gunner, false, false, "FG01.GDS", nullptr,
         {machineGun("WP_MG_F.GDS", 0), bazooka("WP_BZ_F.GDS")}},
        {"side 0 beam rifle and sabre", 0, BodyBuild::beamer, false, false, "FB01.GDS", "WP_SH_F.GDS",
         {beamRifle("WP_BR_F.GDS", "BEAM-PIN_FIRE"),
          blade("SB", "WP_SB_F.GDS", "HAND_CC_S", 1000, "SABER-AVR_FIRE", S::beamSabre)}},
        {"side 0 tracked carrier", 0, BodyBuild::carrier, true, false, "FC01.GDS", nullptr,
         {{"CN", nullptr, "FIX_A", 0, 2, "cannon_j", "cannon", "CAN_FIRE", 800, S::cannon},
          {"MS", nullptr, "FIX_B", 0, 2, nullptr, "missile", "MIS_FIRE", 700, S::missilePods}}},
        {"side 0 heavy melee", 0, BodyBuild::brawler, false, false, "FM01.GDS", "WP_SH_F.GDS",
         {blade("HH", "WP_HH_F.GDS", "HAND_CC_G", 0, "SLASH-BRG_NOW", S::heatHawk), machineGun("WP_MG_F.GDS", 1000)}},
        {"side 1 gunner", 1, BodyBuild::gunner, false, false, "VG01.GDS", nullptr,
         {machineGun("WP_MG_V.GDS", 0), bazooka("WP_BZ_V.GDS")}},
        {"side 1 beam rifle and sabre", 1, BodyBuild::beamer, false, false, "VB01.GDS", "WP_SH_V.GDS",
         {beamRifle("WP_BR_V.GDS", "BEAM-YEL_FIRE"),
          blade("SB", "WP_SB_V.GDS", "HAND_CC_S", 1000, "SABER-KST_FIRE", S::beamSabre)}},
        {"side 1 missile launcher", 1, BodyBuild::carrier, false, false, "VC01.GDS", nullptr,
         {{"MS", nullptr, "FIX_A", 0, 2, nullptr, "missile", "MIS_FIRE", 700, S::missilePods},
          {"CN", nullptr, "FIX_B", 0, 2, "cannon_j", "cannon", "SCAN_FIRE", 800, S::cannon}}},
        {"side 1 heat rod melee", 1, BodyBuild::brawler, false, true, "VM01.GDS", nullptr,
         {blade("HS", "WP_HS_V.GDS", "HAND_CC_G", 0, "SLASH-DNV_NOW", S::heatSword),
          blade("HR", nullptr, "HAND_WHIP", 1046, "HEATROD-GRM_FIRE", S::heatRod)}},
    };
    return units;
}

std::vector<SampleWeaponModel> sampleWeaponModels() {
    std::map<std::string, SampleWeaponModel> models;
    for (const SampleUnit& unit : sampleUnits()) {
        if (unit.shield) models.emplace(unit.shield, SampleWeaponModel{unit.shield, S::shield, unit.side});
        for (const SampleWeapon& weapon : unit.weapons)
            if (weapon.model) models.emplace(weapon.model, SampleWeaponModel{weapon.model, weapon.shape, unit.side});
    }
    std::vector<SampleWeaponModel> list;
    for (auto& [name, model] : models) list.push_back(model);
    return list;
}

}  // namespace resgen
