/*
 * Fills a slot array with motion objects cut from fixed frame ranges, the constructor doing the
 * body motions and one call per fitted weapon the rest. The typed lists own the objects; the slots
 * hold plain pointers into them, valid as long as the set lives.
 */
#include "game/units/UnitMotionSet.h"

using QZCommonLib::LoopMotion;
using QZCommonLib::Motion;
using QZCommonLib::TermMotion;

namespace {
constexpr float kMeleeSpeed = 1.5f;
// The inverse of the melee speed: a motion played 1.5 times as fast lasts two thirds of its time.
constexpr float kMeleeTimeScale = 2.0f / 3.0f;
}  // namespace

UnitMotionSet::UnitMotionSet(const WeaponSpec* const weapons[3]) {
    still(kIdle, 1);
    once(kWalkStart, 2, 19);
    loop(kWalk, 20, 53);
    once(kWalkStop, 54, 79);
    still(kRest, 0);
    once(kWaterStart, 901, 939);
    loop(kWaterMove, 940, 950);
    once(kWaterStop, 951, 990);
    still(kWaterPose, 990);
    loop(kWalkBack, 820, 853);
    once(kWalkBackStart, 802, 819);
    once(kWalkBackStop, 854, 879);
    for (int32_t w = 0; w < 3; ++w) {
        if (weapons[w] != nullptr) {
            buildWeapon(w, *weapons[w]);
        } else {
            for (int32_t i = 0; i < 3; ++i) weaponTimes_[w * 3 + i] = 0;
        }
    }
    once(kParry, 241, 270);
    once(kShield, 130, 140, kMeleeSpeed);
    once(kShieldEnd, 150, 160, kMeleeSpeed);
}

void UnitMotionSet::buildWeapon(int32_t w, const WeaponSpec& weapon) {
    const AttackMotion& m = weapon.attackMotion;
    const bool melee = weapon.cardGroup == 1;
    const float speed = melee ? kMeleeSpeed : 1;
    const float timeScale = melee ? kMeleeTimeScale : 1;
    // Each phase ends one frame before the next begins, so no frame is shown twice.
    once(kAim + w, m.firstFrame, m.fireFrame - 1, speed);
    once(kFire + w, m.fireFrame, m.returnFrame - 1, speed);
    once(kLower + w, m.returnFrame, m.lastFrame, speed);
    // With firstFrame 301 and fireFrame 330 the raise takes 29 * 0.032 = 0.928 seconds; a melee
    // weapon would need about 0.619.
    weaponTimes_[w * 3 + 0] = static_cast<float>(m.fireFrame - m.firstFrame) * kFrameSeconds * timeScale;
    weaponTimes_[w * 3 + 1] = static_cast<float>(m.returnFrame - m.fireFrame) * kFrameSeconds * timeScale;
    weaponTimes_[w * 3 + 2] = static_cast<float>(m.lastFrame - m.returnFrame) * kFrameSeconds * timeScale;
    if (!melee) return;
    // The start frame lies after the end frame here: the raise is played backwards to lower a
    // parried weapon.
    once(kParried + w, m.fireFrame - 1, m.firstFrame, kMeleeSpeed);
    once(kClash + w, m.fireFrame - 1, m.fireFrame - 1);
    once(kThrownBack + w, m.fireFrame - 1, m.firstFrame + 15, kMeleeSpeed);
    once(kThrownBackHold + w, m.firstFrame + 15, m.firstFrame + 15);
    once(kRecover + w, m.firstFrame + 15, m.firstFrame, kMeleeSpeed);
}

Motion* UnitMotionSet::at(int32_t slot) const { return slot >= 0 && slot < kSlotCount ? slots_[slot] : nullptr; }

Motion* UnitMotionSet::still(int32_t slot, int32_t frame) {
    // Motion takes the slot first, TermMotion and LoopMotion take it last; all are integers, so a
    // swap would compile.
    stills_.push_back(std::make_unique<Motion>(slot, frame * kKeysPerFrame));
    return slots_[slot] = stills_.back().get();
}

Motion* UnitMotionSet::once(int32_t slot, int32_t first, int32_t last, float speed) {
    onces_.push_back(std::make_unique<TermMotion>(first * kKeysPerFrame, last * kKeysPerFrame, slot));
    onces_.back()->setSpeed(speed, 0);
    return slots_[slot] = onces_.back().get();
}

Motion* UnitMotionSet::loop(int32_t slot, int32_t first, int32_t last) {
    loops_.push_back(std::make_unique<LoopMotion>(first * kKeysPerFrame, last * kKeysPerFrame, slot));
    return slots_[slot] = loops_.back().get();
}
