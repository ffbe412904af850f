// A battle unit's 40 motion slots over its motion file's fixed frame ranges:
// the body motions and, per weapon, the raise, fire and lower motions made
// from the weapon's attack-motion frames (and the parry, clash and recover
// motions of a melee weapon), with the weapons' motion durations.
#pragma once

#include "commonlib/models/Motion.h"
#include "game/units/UnitTable.h"

#include <cstdint>
#include <memory>
#include <vector>

class UnitMotionSet {
public:
    static constexpr int32_t kSlotCount = 40;
    // Key-frame units per animation frame.
    static constexpr int32_t kKeysPerFrame = 160;
    // Seconds per animation frame.
    static constexpr float kFrameSeconds = 0.032f;

    // Slots of the body motions.
    enum Slot : int32_t {
        kIdle = 1,
        kWalkStart = 2,
        kWalk = 3,
        kWalkStop = 4,
        kAim = 5,
        kFire = 8,
        kLower = 11,
        kRest = 14,
        kWaterStart = 15,
        kWaterMove = 16,
        kWaterStop = 17,
        kWaterPose = 18,
        kWalkBack = 19,
        kWalkBackStart = 20,
        kWalkBackStop = 21,
        kParried = 22,
        kClash = 25,
        kParry = 28,
        kThrownBack = 29,
        kThrownBackHold = 32,
        kRecover = 35,
        kShield = 38,
        kShieldEnd = 39,
    };

    // weapons: the unit's three weapon slots (null for an empty one).
    explicit UnitMotionSet(const WeaponSpec* const weapons[3]);
    UnitMotionSet(const UnitMotionSet&) = delete;
    UnitMotionSet& operator=(const UnitMotionSet&) = delete;

    // The motion of a slot; null for a slot that is not built or out of range.
    QZCommonLib::Motion* at(int32_t slot) const;
    // Raise, fire and lower seconds of each weapon (w x 3 + 0, 1, 2); 0 for an
    // empty slot, 1 for a slot not built.
    float weaponTime(int32_t index) const { return weaponTimes_[index]; }
    // The length of the parry motion, and the constant the states read.
    static constexpr float kParrySeconds = 0.928f;
    static constexpr float kConstant = 50;

private:
    QZCommonLib::Motion* still(int32_t slot, int32_t frame);
    QZCommonLib::Motion* once(int32_t slot, int32_t first, int32_t last, float speed = 1);
    QZCommonLib::Motion* loop(int32_t slot, int32_t first, int32_t last);
    void buildWeapon(int32_t w, const WeaponSpec& weapon);

    QZCommonLib::Motion* slots_[kSlotCount] = {};
    float weaponTimes_[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Each kind of motion is kept in a list of its own type.
    std::vector<std::unique_ptr<QZCommonLib::Motion>> stills_;
    std::vector<std::unique_ptr<QZCommonLib::LoopMotion>> loops_;
    std::vector<std::unique_ptr<QZCommonLib::TermMotion>> onces_;
};
