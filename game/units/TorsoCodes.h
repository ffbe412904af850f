// The torso state codes that the torso states write into the unit beside the
// state pointer. The head-up display and the scenario read them; the
// per-tick update reacts to parried, closeContest and shieldDefense, which an
// opponent imposes. 20 is not used.
#pragma once

#include <cstdint>

namespace torsoCodes {

inline constexpr int32_t bootup = 1;
inline constexpr int32_t search = 2;
inline constexpr int32_t aiming = 3;
inline constexpr int32_t firing = 4;
inline constexpr int32_t fireAfterHold = 5;
inline constexpr int32_t fireAfterReloading = 6;
inline constexpr int32_t attackWait = 7;
inline constexpr int32_t attackReload = 8;
// The three outcomes of the melee swing's first state.
inline constexpr int32_t hitAttackFirst = 9;
inline constexpr int32_t missedAttackFirst = 11;
inline constexpr int32_t parriedAttackFirst = 14;
inline constexpr int32_t hitAttackSecond = 10;
inline constexpr int32_t missAttackFirst = 12;
inline constexpr int32_t missAttackSecond = 13;
inline constexpr int32_t dodgeSwordWin = 15;
inline constexpr int32_t dodgeSwordLose = 16;
inline constexpr int32_t closeContest = 17;
inline constexpr int32_t competeWin = 18;
inline constexpr int32_t competeLose = 19;
inline constexpr int32_t shieldDefense = 21;

}  // namespace torsoCodes
