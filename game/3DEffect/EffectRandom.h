// The random draws and interpolations of the effects' motion rules. Every
// draw comes from the calling thread's own generator (the C run time's
// sequence, 0..32767), so the logic thread's effects and the main thread's
// draw from separate, reproducible sequences without sharing state.
#pragma once

#include "commonlib/base/Random.h"

#include <d3dx9math.h>

#include <cstdint>

// The calling thread's generator; seeded from timeGetTime when the thread
// first draws.
QZCommonLib::LenearCombinationMethodRandom& effectRandom();
// Restarts the calling thread's sequence.
void seedEffectRandom(uint32_t seed);

// One raw draw, 0..32767, as the C run time's rand() gives.
int effectRand();
// -1 or +1, even odds (draw % 100 < 50 gives -1).
float randomSign();
// (draw % 10000 + 1) * 0.0001: (0, 1] in steps of 0.0001.
float randomUnit();
// Each component a randomSign then a randomUnit: in [-1, -0.0001] or [0.0001, 1].
D3DXVECTOR3 randomCubeVector();
// (draw % 32767 + 1) / 32767: (0, 1].
float randomUnitFine();
// -1 when draw % 32767 < 16383, else +1.
float randomSignFine();
// Each component scale * randomUnitFine() * randomSignFine(), drawn x
// magnitude, x sign, y magnitude, y sign, z magnitude, z sign.
D3DXVECTOR3 randomVector(float scale);

// 4.9 t^2: the distance fallen from rest after t seconds.
float fallDistance(float t);
// a + (b - a) * t with t clamped to 0..1.
float clampedLerp(float a, float b, float t);
// out = from + (to - from) * t with t clamped to 0..1; returns out.
D3DXVECTOR2* lerpVec2(D3DXVECTOR2* out, const D3DXVECTOR2& from, const D3DXVECTOR2& to, float t);
