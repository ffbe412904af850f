// The unit kinds of the sample battle as their models need them: the body,
// shield and weapon model files each kind's row of the sample unit table
// (sample-data/Resource/Scripts/vt_spec.csv) names, and for each weapon what
// its row holds that the body must answer: the attack motion and motion
// offset (the frames the body's tracks cover), the control and fire nodes,
// the card group and the muzzle effect. The models are written from here;
// the table and this list must agree, kind by kind (its test compares them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

// A weapon's frames in the unit's motion file, by the unit table's
// attack-motion keys.
struct AttackFrames {
    const char* key;
    bool builtIn;  // the table's flag: fixed to the body
    int32_t first, last, fire, back;  // back: where the lower part starts
};
// Of "HAND_FIRE", "HAND_CC_G", "HAND_CC_S", "FIX_A", "FIX_B", "HAND_WHIP";
// throws std::invalid_argument for another key.
const AttackFrames& attackFrames(const std::string& key);

// Held models, and the built-in guns and the whip that the body carries.
enum class WeaponShape {
    machineGun, bazooka, beamRifle, grenade, beamSabre, heatHawk, heatSword, twinSpear, shield,
    cannon, missilePods, beamCannon, heatRod
};
// The four builds: a gunner, a beam-rifle unit with a shield, a carrier of
// built-in guns, and a heavy melee unit.
enum class BodyBuild { gunner, beamer, carrier, brawler };

struct SampleWeapon {
    const char* name;   // "名称" (UTF-8)
    const char* model;  // "武器nGDS" under Resource\Weapon\, null: built in without model
    const char* attackMotion;
    int32_t motion;  // "モーション": the offset of the weapon's block of frames
    int32_t cardGroup;
    const char* controlNode;  // null for none
    const char* muzzleNode;   // null: the fire points are named by the model or the melee nodes
    const char* muzzleEffect;
    float maxRange;
    WeaponShape shape;  // of the model, or the kind of built-in gun
};

struct SampleUnit {
    int32_t vtId;
    const char* label;  // "英語表記"
    int32_t side;  // 0 or 1: the colour scheme and the build's look
    BodyBuild build;
    bool tracked;      // a crawler lower body in place of legs
    bool heatRod;      // a "HeatRod" node on the left forearm
    const char* body;  // "本体GDS" under Resource\VT\ (its "L_" twin beside it)
    const char* shield;  // "盾GDS" under Resource\Weapon\, or null
    std::vector<SampleWeapon> weapons;
    int32_t roadWheels = 0;  // of a tracked kind, a side
};

// The table's eight kinds in its order, four a side.
const std::vector<SampleUnit>& sampleUnits();

// A tracked kind's crawler description, hand-written beside the body's
// name in sample-data/Resource/VT/ ("VT1310.csv"); its "L_" twin reads the
// same file.
std::string crawlerDescription(const SampleUnit& unit);

// Every weapon and shield script the kinds name, each once.
struct SampleWeaponModel {
    std::string script;  // "LANC_mg.GDS"
    WeaponShape shape;
    int32_t side;
};
std::vector<SampleWeaponModel> sampleWeaponModels();

}  // namespace resgen
