// The motions of the sample unit bodies: joint angles at every frame of the
// unit motion file's layout, for each block of frames that a weapon's motion
// offset opens (0 to 990 within a block): standing (0, 1), walking forward
// (2 to 79: start, loop 20 to 53, stop), the backstep (81 to 129), the
// shield block (130 to 160), the parry (241 to 270), each weapon's raise,
// fire and lower over its attack motion's frames, the grenade throw (300 to
// 344 where no attack lies), the jump and landing (701 to 799), walking
// backward (802 to 879) and moving underwater (901 to 990, ending in the
// underwater pose).
#pragma once

#include "tools/resgen/SampleUnits.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

namespace resgen {

// Radians, as the matrix rotations of the engine turn (D3DXMatrixRotationX:
// a positive angle swings a hanging limb forward, to -z, where the unit
// faces). Index 0 is the right side, 1 the left.
struct UnitPose {
    float pelvisHeight = 0;  // added to the hips' rest height
    float pelvisYaw = 0;
    float hip[2] = {}, knee[2] = {}, ankle[2] = {};
    float waistYaw = 0, waistLean = 0;  // the upper body on the hips
    float neckYaw = 0, neckPitch = 0;
    float shoulder[2] = {}, shoulderOut[2] = {}, elbow[2] = {};
    float cannonPitch = 0;  // the shoulder cannon up (negative) or down
    float podOpen = 0;      // the missile pods' lids, 0 shut to 1 open
};

// The pose at an animation frame of the unit's motion file.
UnitPose unitPose(const SampleUnit& unit, int32_t frame);
// The animation frames that get a key, ascending: every frame of every
// motion of every block.
std::vector<int32_t> unitKeyFrames(const SampleUnit& unit);
// The weapon offsets of the unit's blocks, ascending (0 always).
std::vector<int32_t> unitMotionBlocks(const SampleUnit& unit);

}  // namespace resgen
