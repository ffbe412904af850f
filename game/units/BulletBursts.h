// The smoke and fire bursts the missiles and shells leave (launch fire,
// trail puffs, muzzle smoke, water splashes): each a row of the fields of
// its parameter block that differ from IgnitionParam's defaults, filled in
// when the burst is made. Every row is timed with damping 1.
#pragma once

#include "game/3DEffect/Ignition.h"

#include <cstdint>

class PowderMagazine;

struct BulletBurst {
    uint32_t count;
    float speedMin;
    int32_t speedRange;
    float alphaMin, alphaRange;
    float fadeMin, fadeRange;
    float startSize;
    float growMin, growRange;
    uint32_t renderFlags;
    float duration;
    bool steadyGrowth;    // growth brake 0, else the default
    bool tinted;          // coloured with tint
    float tint[4];        // red, green, blue, alpha
    bool smokeMaterial;   // the first smoke picture named as the material
    int32_t spreadRadius;  // 0: no spread
    float spinMin, spinRange, spinRateRange;  // a rate range of 0: no spin
    bool gravity;
};

// Resets block to the defaults and sets the row's fields.
void fillBulletBurst(IgnitionParam& block, const BulletBurst& row, PowderMagazine& store);
