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

// The right shoulder's control joint, which aims every hand weapon.
constexpr const char* kWeaponArm = "b_arm_r";

// A weapon in the hand: its fire points or blades are the model's.
SampleWeapon held(const char* name, const char* model, const char* motion, int32_t offset, int32_t cardGroup,
                  const char* effect, float maxRange, WeaponShape shape) {
    return {name, model, motion, offset, cardGroup, kWeaponArm, nullptr, effect, maxRange, shape};
}
// A gun built into the body, firing from the body's nodes.
SampleWeapon builtIn(const char* name, const char* motion, int32_t cardGroup, const char* controlNode,
                     const char* muzzleNode, const char* effect, float maxRange, WeaponShape shape) {
    return {name, nullptr, motion, 0, cardGroup, controlNode, muzzleNode, effect, maxRange, shape};
}

}  // namespace

const AttackFrames& attackFrames(const std::string& key) {
    for (const AttackFrames& frames : kAttackFrames)
        if (key == frames.key) return frames;
    throw std::invalid_argument("no attack motion " + key);
}

// Where two attack motions of a kind share frames, the later weapon's block
// starts at offset 1000, so that each has the whole motion set of its own.
// The heat rod's whip table is laid out for that block: the whip lashes out
// over frames 346 to 356 of the attack, at full reach on its fire frame, and
// pulls back before its end.
const std::vector<SampleUnit>& sampleUnits() {
    static const std::vector<SampleUnit> units = {
        {1101, "LANCER", 0, BodyBuild::gunner, false, false, "VT1101.GDS", "SHIELD01.GDS",
         {held("90mmマシンガン", "LANC_mg.GDS", "HAND_FIRE", 0, 0, "MG_FIRE", 320, S::machineGun),
          held("280mmバズーカ", "LANC_baz.GDS", "HAND_FIRE", 0, 2, "BAZ_FIRE", 420, S::bazooka)}},
        {1206, "ALBATROSS", 0, BodyBuild::beamer, false, false, "VT1206.GDS", "SHIELD02.GDS",
         {held("ビームライフル", "ALBA_beam.GDS", "HAND_FIRE", 0, 0, "BEAM-YEL_FIRE", 450, S::beamRifle),
          held("ビームサーベル", "ALBA_saber.GDS", "HAND_CC_S", 1000, 1, "SABER-YEL_FIRE", 30, S::beamSabre)}},
        {1310, "GAUNTLET", 0, BodyBuild::carrier, true, false, "VT1310.GDS", nullptr,
         {builtIn("6連装ミサイル", "FIX_A", 2, nullptr, "missile", "MIS_FIRE", 600, S::missilePods),
          builtIn("240mmキャノン", "FIX_B", 0, "cannon_j", "cannon", "CAN_FIRE", 560, S::cannon),
          held("ハンドグレネード", "GAUN_grn.GDS", "HAND_FIRE", 0, 2, "GRN", 220, S::grenade)},
         4},
        {1405, "BEHEMOTH", 0, BodyBuild::brawler, false, true, "VT1405.GDS", nullptr,
         {held("ヒートホーク", "BEHE_slashv.GDS", "HAND_CC_G", 0, 1, "SLASH-V_NOW", 30, S::heatHawk),
          {"ヒートロッド", nullptr, "HAND_WHIP", 1000, 1, nullptr, nullptr, "HEATROD-GRM_FIRE", 30, S::heatRod}}},
        {801, "VIPER", 1, BodyBuild::gunner, false, false, "VT801.GDS", "SHIELD03.GDS",
         {held("ニードルガン", "VIPE_needle.GDS", "HAND_FIRE", 0, 0, "NEEDLE_FIRE", 300, S::machineGun),
          held("360mmバズーカ", "VIPE_baz2.GDS", "HAND_FIRE", 0, 2, "BAZ_FIRE", 400, S::bazooka)}},
        {40303, "SERAPHIM", 1, BodyBuild::beamer, false, false, "VT40303.GDS", "SHIELD04.GDS",
         {held("ロングビームライフル", "SERA_lbeam.GDS", "HAND_FIRE", 0, 0, "L-BEAM-PIN_FIRE", 520, S::beamRifle),
          held("ビームサーベル改", "SERA_saber2.GDS", "HAND_CC_S", 1000, 1, "SABER-AVR_FIRE", 30, S::beamSabre),
          held("ビームピック", "SERA_pick.GDS", "HAND_CC_S", 1000, 1, "PICK-PIN_FIRE", 30, S::beamSabre)}},
        {40501, "TORTOISE", 1, BodyBuild::carrier, true, false, "VT40501.GDS", nullptr,
         {builtIn("180mmキャノン", "FIX_A", 0, "cannon_j", "cannon", "SCAN_FIRE", 650, S::cannon),
          builtIn("拡散ビーム砲", "FIX_B", 0, nullptr, "dif_beam", "DIF-BEAM_FIRE", 300, S::beamCannon)},
         5},
        {902, "MINOTAUR", 1, BodyBuild::brawler, false, false, "VT902.GDS", nullptr,
         {held("ヒートサーベル", "MINO_slash2.GDS", "HAND_CC_G", 0, 1, "SLASH-BRG_NOW", 30, S::heatSword),
          held("ツインスピア", "MINO_spear.GDS", "HAND_CC_S", 1000, 1, "TWINSPEAR_FIRE", 30, S::twinSpear)}},
    };
    return units;
}

std::string crawlerDescription(const SampleUnit& unit) {
    const std::string body = unit.body;
    return body.substr(0, body.size() - 4) + ".csv";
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
