// The unit table "Resource\Scripts\vt_spec.csv": one record per kind of
// combat unit with up to three weapon records, keyed by the unit id (VTID).
//
// Loaded once at start-up on the main thread, after the bullet factories have
// been registered under their effect names and before any battle; read by
// both threads without locks during battles, since nothing changes it then.
// Records and texts never move after loading, so pointers to them are kept
// freely.
#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class IBulletFactory;

// A weapon's raise, fire and lower frames in the unit's motion file.
struct AttackMotion {
    bool flag = false;  // true: fixed to the body; false: held in the hand
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    int32_t fireFrame = 0;
    int32_t returnFrame = 0;
};

// An effect name of the table, shared by every weapon that names it, bound at
// the end of the load to the bullet factory registered under that name.
struct EffectNameHandle {
    IBulletFactory* factory = nullptr;  // null: no factory has the name
    const char* name = nullptr;         // pooled
};

// One weapon block of a row. Texts are pooled.
struct WeaponSpec {
    const char* name = nullptr;
    int32_t type = 0;       // 4: the fired bullet registers with its shooter
    int32_t cardGroup = 0;  // 0, 1 or 2; 1 marks a melee weapon
    float hitModifier = 0;
    float power = 0;
    EffectNameHandle* muzzleEffect = nullptr;  // its factory fires the weapon
    EffectNameHandle* bulletEffect = nullptr;  // names the impact size
    EffectNameHandle* hitEffect = nullptr;
    EffectNameHandle* groundEffect = nullptr;
    float minRange = 0;
    float maxRange = 0;
    float optimalRange = 0;
    int32_t rounds = 0;      // per magazine
    int32_t cartridges = 0;  // magazines
    int32_t bulletType = 0;  // 0 none, 1 machine gun, 2 missile, 3 bazooka, 4 beam
    float stiffTime = 0;     // seconds of recovery after firing
    float changeTime = 0;    // seconds to change the magazine
    bool fireWhileMoving = false;
    const char* controlNode = nullptr;  // the model node that aims the weapon
    const char* muzzleNode = nullptr;   // the node the bullet leaves from
    int32_t motion = 0;
    AttackMotion attackMotion;
    bool singleShot = false;  // true when the table's simultaneous-fire cell is 0
    int32_t index = 0;        // position in the weapon list over the whole table

    float getStiffTime() const { return stiffTime; }
};

// One row of the table. Texts are pooled; model names are null when empty.
struct VantorSpec {
    int32_t vtId = 0;
    const char* name = nullptr;
    const char* englishName = nullptr;
    const char* bodyModel = nullptr;
    const char* shieldModel = nullptr;  // null: no shield
    const char* weaponModel[3] = {};
    int32_t evasion = 0;
    float hp = 0;
    float armour = 0;
    float shieldHp = 0;
    float forwardSpeed = 0;
    float backSpeed = 0;
    float waterSpeed = 0;
    float waterBackSpeed = 0;
    float turnSpeed = 0;  // degrees per second
    float torsoTurnSpeed = 0;
    float torsoTurnLimit = 0;
    int32_t moveType = 0;
    int32_t legType = 0;
    float sightRange = 0;
    float radarRange = 0;
    float commRange = 0;
    bool flagIF = false;
    bool flagQE = false;
    int32_t vernierType = 0;
    int32_t titleColour = 0;
    int32_t titleType = 0;
    // Not owned (the weapon list owns them); the fourth is always null.
    WeaponSpec* weapons[4] = {};
};

// The file the start-up loads.
inline constexpr const char* kVantorSpecFile = "Resource\\Scripts\\vt_spec.csv";

// Reads the table from the packs (clearVantorSpecs first), then binds the
// effect-name handles. Diagnostics of damaged rows go to the log, the debug
// output stream when none is given. Throws std::runtime_error "Bad stream..."
// when the file cannot be read, or when a unit row comes before the three
// weapon block markers.
void loadVantorSpecs(const std::string& path);
void loadVantorSpecs(const std::string& path, std::ostream& log);
// The same over a stream of the table's text with LF line ends; the name
// stands for the file in the diagnostics.
void loadVantorSpecs(std::istream& in, const std::string& name, std::ostream& log);
// The record of the VTID; when there is none, shows "VT_Specに存在しないVTIDが
// 渡された " and the VTID in a box captioned "Error" and answers null (from
// the logic thread the box is shown by the main thread later).
VantorSpec* findVantorSpec(int32_t vtId);
// Frees every weapon record and effect-name handle and forgets every record.
void clearVantorSpecs();

// The attack-motion table's row of that key, or the all-zero record.
AttackMotion findAttackMotion(const std::string& name);
// The handle of the name (cp932), made with a null factory when missing.
EffectNameHandle* getEffectNameHandle(const std::string& name);
// Binds every handle whose name the fire-effect registry holds to its factory;
// answers the number bound.
int bindEffectNameHandles();
