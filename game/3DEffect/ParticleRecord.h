// One particle of a particle effect, as its parameter object creates, moves,
// ages and revives it.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {
class Material;
}

struct ParticleRecord {
    int32_t index = -1;       // the particle's number; -1 until created
    D3DXVECTOR3 position{0, 0, 0};     // relative to the origin it is drawn at
    D3DXVECTOR3 spawnOffset{0, 0, 0};  // emitter point + jitter + height offset
    D3DXVECTOR3 birthOrigin{0, 0, 0};  // the emitter's origin at its last birth
    D3DXVECTOR3 direction{0, 0, 0};    // unit direction of its own motion
    float speed = 0;
    float size = 0;   // edge of its square
    float life = 1;   // remaining life, also its opacity (clamped when drawn)
    float delay = 0;  // seconds before it starts; invisible while positive
    bool enabled = true;  // exists at the effect's magnitude
    // The texture-set entry it is drawn with; null (not drawn) when the pick
    // list was empty.
    const QZCommonLib::Material* texture = nullptr;
};
