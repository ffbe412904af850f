// The smoke and fire bursts the missiles and shells leave (launch fire,
// trail puffs, muzzle smoke, water splashes): each a row of the fields of
// its parameter block that differ from IgnitionParam's defaults, filled in
// when the burst is made. Every row is timed with damping 1.
#pragma once

#include "game/3DEffect/Ignition.h"

#include <cstdint>

class PowderMagazine;

// Fields left out of a row's initialiser are 0 (false).
struct BulletBurst {
    uint32_t count = 0;
    float speedMin = 0;
    int32_t speedRange = 0;
    float alphaMin = 0, alphaRange = 0;
    float fadeMin = 0, fadeRange = 0;
    float startSize = 0;
    float growMin = 0, growRange = 0;
    uint32_t renderFlags = 0;
    float duration = 0;
    bool steadyGrowth = false;  // growth brake 0, else the default
    bool tinted = false;        // coloured with tint
    float tint[4] = {};         // red, green, blue, alpha
    bool smokeMaterial = false;  // the first smoke picture named as the material
    int32_t spreadRadius = 0;    // 0: no spread
    float spinMin = 0, spinRange = 0, spinRateRange = 0;  // a rate range of 0: no spin
    bool gravity = false;
};

// Resets block to the defaults and sets the row's fields.
void fillBulletBurst(IgnitionParam& block, const BulletBurst& row, PowderMagazine& store);
