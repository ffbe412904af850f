// The point-sprite draws of the effects (beam-hit streaks, thruster fire
// sprites): one vertex per sprite, whose screen size falls off with the view
// distance (point size x viewport height / distance, at most 64 pixels).
// Main thread.
#pragma once

#include <d3d9.h>

struct PointSpriteVertex {
    float x, y, z;
    D3DCOLOR colour;
};
static_assert(sizeof(PointSpriteVertex) == 16, "the point vertex stride");
inline constexpr DWORD kPointSpriteFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// Sprites and distance scaling on at size, minimum 0, maximum 64, scale
// factors A 0, B 0, C 1; blending source alpha onto one (additive) or inverse
// source alpha; no z writes, no lighting.
void beginPointSprites(float size, bool additive);
// Sprites and scaling off, z writes on, blending off with source alpha over
// inverse source alpha, lighting on.
void endPointSprites();
