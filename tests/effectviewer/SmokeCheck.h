// The smoke check of one effect: played from its spawn on the stage, it must
// end within its lifetime and margin, leave the list empty and every slab
// block given back, show no message box and throw nothing, change the
// picture (its colours) only inside the screen box of its extent while it
// plays and leave the plain scene behind once it has ended.
#pragma once

#include "Playback.h"

#include <string>
#include <vector>

namespace effectviewer {

struct SmokeResult {
    std::string effect;
    std::string place;
    std::vector<std::string> faults;  // empty when it passed
    PlayResult play;
    bool passed() const { return faults.empty(); }
};

SmokeResult smokeCheck(EffectStage& stage, const Spawner& spawner, const Place& place,
                       const PlaySettings& settings);

// The screen rectangle (left, top, right, bottom; right and bottom
// exclusive) that the cube of half side extent round centre covers with the
// stage's last pose, a few pixels wider; the whole screen when a corner is
// off it or behind the eye.
struct ScreenBox {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
ScreenBox screenBox(const EffectStage& stage, const D3DXVECTOR3& centre, float extent);

}  // namespace effectviewer
