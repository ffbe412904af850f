// The parameter records of the item visual parts: plain records the item
// effects fill and the parts copy. EffectVisualParam carries five numbers
// whose meaning each part gives, and a colour.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>

struct GrowingLinesParam {
    int32_t count = 0;
    float halfLengthMin = 0, halfLengthRange = 0;
    float widthMin = 0, widthRange = 0;
    float pull = 0;  // distance moved towards the camera
    float scatter = 0;
    D3DCOLOR colour = 0xFFFFFFFF;
};

struct GatheringParam {
    int32_t count = 0;
    float pull = 0, scatter = 0;
    float sizeMax = 0, sizeMin = 0;
    float height = 0;
    float speedMax = 0, speedMin = 0;
    int32_t randomShare = 0;  // percent flying at random
    float lifeMax = 0, lifeMin = 0;
    float fadeTime = 1;
};

struct FlameParam {
    float jitter = 0, sizeMin = 0, sizeRange = 0, duration = 0;
};

struct FlameSparkParam {
    float jitter = 0, sizeMax = 0, sizeMin = 0, lifetime = 0, fadeTime = 1;
};

struct BoostRingParam {
    bool expanding = false;
    float duration = 1, startSize = 0, sizeRate = 0;
};

struct LoopExplosionParam {
    D3DXVECTOR3 position{0, 0, 0};
    float ageSpread = 0, spread = 0;
    int32_t count = 0;
    float stopTime = 0, sizeMin = 0, sizeRange = 0;
};

struct LoopRestoreParam {
    float ageSpread = 0, spreadXZ = 0, spreadY = 0;
    int32_t count = 0;
    float stopTime = 0, sizeMin = 0, sizeRange = 0, alphaMin = 0, alphaRange = 0;
    int32_t additive = 0;  // non-zero: additive
};

struct EffectVisualParam {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    float colour[4] = {1, 1, 1, 1};  // red, green, blue, alpha

    // The five values, and the colour's bytes as fractions.
    void set(float va, float vb, float vc, float vd, float ve, D3DCOLOR argb) {
        a = va;
        b = vb;
        c = vc;
        d = vd;
        e = ve;
        colour[0] = static_cast<float>(argb >> 16 & 0xFF) / 255.f;
        colour[1] = static_cast<float>(argb >> 8 & 0xFF) / 255.f;
        colour[2] = static_cast<float>(argb & 0xFF) / 255.f;
        colour[3] = static_cast<float>(argb >> 24 & 0xFF) / 255.f;
    }
};
