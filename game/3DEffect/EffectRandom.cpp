/*
 * Turns raw draws from a generator kept per thread into signs, units and vectors, and adds a few
 * stateless interpolation helpers. Each helper uses a fixed number of draws in a fixed order, so a
 * seed set on a thread repeats that thread's effects.
 */
#include "game/3DEffect/EffectRandom.h"

#include <algorithm>

QZCommonLib::LenearCombinationMethodRandom& effectRandom() {
    // Built at a thread's first call, so no lock is needed as long as the reference stays on that
    // thread.
    thread_local QZCommonLib::LenearCombinationMethodRandom generator;
    return generator;
}

void seedEffectRandom(uint32_t seed) { effectRandom().seed(seed); }

namespace {

int draw() { return effectRandom().next(); }

}  // namespace

int effectRand() { return draw(); }

float randomSign() { return draw() % 100 < 50 ? -1.f : 1.f; }

// The added 1 rules out 0: a draw of 0 gives 0.0001 and a draw of 12345 gives 0.2346.
float randomUnit() { return static_cast<float>(draw() % 10000 + 1) * 0.0001f; }

D3DXVECTOR3 randomCubeVector() {
    D3DXVECTOR3 out;
    for (float* component : {&out.x, &out.y, &out.z}) {
        const float sign = randomSign();
        *component = sign * randomUnit();
    }
    return out;
}

float randomUnitFine() { return static_cast<float>(draw() % 32767 + 1) / 32767.f; }

float randomSignFine() { return draw() % 32767 < 16383 ? -1.f : 1.f; }

D3DXVECTOR3 randomVector(float scale) {
    D3DXVECTOR3 out;
    for (float* component : {&out.x, &out.y, &out.z}) {
        // Magnitude before sign, the reverse of randomCubeVector; swapping them would change the
        // results for a given seed.
        const float magnitude = randomUnitFine();
        *component = scale * magnitude * randomSignFine();
    }
    return out;
}

float fallDistance(float t) { return 4.9f * t * t; }

float clampedLerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.f, 1.f); }

D3DXVECTOR2* lerpVec2(D3DXVECTOR2* out, const D3DXVECTOR2& from, const D3DXVECTOR2& to, float t) {
    const float s = std::clamp(t, 0.f, 1.f);
    // out may be from or to itself, since x is not read again once written.
    out->x = from.x + (to.x - from.x) * s;
    out->y = from.y + (to.y - from.y) * s;
    return out;
}
