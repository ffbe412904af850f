/*
 * Expands a compact BulletBurst row into a full IgnitionParam, with zero spread radius or spin
 * rate range switching that feature off.
 */
#include "game/units/BulletBursts.h"

#include "game/3DEffect/PowderMagazine.h"

#include <algorithm>

void fillBulletBurst(IgnitionParam& block, const BulletBurst& row, PowderMagazine& store) {
    // Must come first, since it would wipe the row's values; fields skipped below, such as
    // growthBrake, keep these defaults.
    block.setDefaults();
    copyBurstShape(block, row);
    if (row.steadyGrowth) block.growthBrake = 0;
    block.coloured = row.tinted;
    if (row.tinted) std::copy(std::begin(row.tint), std::end(row.tint), block.colour);
    if (row.smokeMaterial) {
        block.useMaterial = true;
        block.material = store.smokeTextures.at(0);
    }
    block.spread = row.spreadRadius > 0;
    if (block.spread) block.spreadRadius = row.spreadRadius;
    block.spin = row.spinRateRange > 0;
    if (block.spin) {
        block.spinMin = row.spinMin;
        block.spinRange = row.spinRange;
        block.spinRateRange = row.spinRateRange;
    }
    block.gravity = row.gravity;
}
