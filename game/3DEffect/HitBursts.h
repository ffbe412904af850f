// The Ignition bursts of the hit explosions: each burst is a row of the
// fields that differ from IgnitionParam's defaults, filled into one of the
// explosion's parameter blocks when the burst is spawned. Every row is timed,
// spins, has no growth brake and damping 1.
#pragma once

#include "game/3DEffect/Ignition.h"

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {
class AutonomousObjectList;
}
class ICommandUnit;
class PowderMagazine;

struct HitBurstRow {
    // The picture: the first smoke picture; the sixth fire picture played as a
    // sheet of 16 cells; each particle one of the fifth and fourth fire
    // pictures.
    enum Picture { kSmoke, kFireSheet, kFireSparks };

    uint32_t count;
    float speedMin;
    int32_t speedRange;
    float alphaMin, alphaRange;
    float fadeMin, fadeRange;
    float startSize;
    float growMin, growRange;
    uint32_t renderFlags;
    float duration;
    Picture picture;
    float grey;  // the tint (grey, grey, grey, 1); below 0 untinted
    float spinMin, spinRange, spinRateRange;
    int32_t spreadRadius;  // 0: no spread
    bool gravity;
    int32_t translucent;
};

// Resets block to the defaults and sets the row's fields and picture; false
// (block reset only) when the store lacks the row's picture.
bool fillHitBurst(IgnitionParam& block, const HitBurstRow& row, PowderMagazine& store);

// Fills block from row and adds the burst to list; nothing without its
// picture.
void spawnHitBurst(QZCommonLib::AutonomousObjectList& list, IgnitionParam& block, const HitBurstRow& row,
                   PowderMagazine& store, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int mode);

// spawnHitBurst once: nothing while spawned is set, which it sets.
void spawnHitBurstOnce(bool& spawned, QZCommonLib::AutonomousObjectList& list, IgnitionParam& block,
                       const HitBurstRow& row, PowderMagazine& store, const D3DXVECTOR3& origin,
                       const D3DXVECTOR3& direction, int mode);

// Where a missile's column rises: at the target's height under the impact
// point, straight up; without a target from the impact point along the
// impact direction. The target's logic position: this runs on the logic
// thread, where the drawn position belongs to the main thread.
struct ColumnStart {
    D3DXVECTOR3 origin, direction;
};
ColumnStart missileColumnStart(ICommandUnit* target, const D3DXVECTOR3& position, const D3DXVECTOR3& direction);
