/*
 * Turns a row of burst values into an Ignition on the effect list. spawnHitBurstOnce checks its
 * flag and calls spawnHitBurst, which has fillHitBurst prepare the parameter block and adds the
 * burst only if that succeeds.
 */
#include "game/3DEffect/HitBursts.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/units/ICommandUnit.h"

using namespace QZCommonLib;

bool fillHitBurst(IgnitionParam& block, const HitBurstRow& row, PowderMagazine& store) {
    block.setDefaults();
    // The picture is settled before the shape is copied, so a missing one returns before the row's
    // numbers reach the block.
    switch (row.picture) {
    case HitBurstRow::kSmoke:
        block.useMaterial = true;
        block.material = store.smokeTextures.at(0);
        if (block.material == nullptr) return false;
        break;
    case HitBurstRow::kFireSheet:
        block.useMaterial = true;
        block.material = store.fireTextures.at(5);
        if (block.material == nullptr) return false;
        block.sheet = true;
        break;
    case HitBurstRow::kFireSparks:
        block.randomMaterial = true;
        block.materials[0] = store.fireTextures.at(4);
        block.materials[1] = store.fireTextures.at(3);
        // Either picture may be picked for a particle, so one missing picture drops the whole
        // burst.
        if (block.materials[0] == nullptr || block.materials[1] == nullptr) return false;
        break;
    }
    copyBurstShape(block, row);
    block.growthBrake = 0;
    // Grey 0 still tints, to black; a negative value leaves the default colouring in place.
    if (row.grey >= 0) {
        block.coloured = true;
        block.colour[0] = block.colour[1] = block.colour[2] = row.grey;
        block.colour[3] = 1;
    }
    block.spin = true;
    block.spinMin = row.spinMin;
    block.spinRange = row.spinRange;
    block.spinRateRange = row.spinRateRange;
    block.spread = row.spreadRadius > 0;
    // With a radius of 0 the block keeps its default spreadRadius and only the switch is off.
    if (block.spread) block.spreadRadius = row.spreadRadius;
    block.gravity = row.gravity;
    block.translucent = row.translucent;
    return true;
}

void spawnHitBurst(AutonomousObjectList& list, IgnitionParam& block, const HitBurstRow& row, PowderMagazine& store,
                   const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int mode) {
    if (fillHitBurst(block, row, store)) list.add(new Ignition(block, origin, direction, mode));
}

void spawnHitBurstOnce(bool& spawned, AutonomousObjectList& list, IgnitionParam& block, const HitBurstRow& row,
                       PowderMagazine& store, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int mode) {
    if (spawned) return;
    spawnHitBurst(list, block, row, store, origin, direction, mode);
    // Set whether or not a burst was added, so a missing picture is not tried again at every
    // update.
    spawned = true;
}

ColumnStart missileColumnStart(ICommandUnit* target, const D3DXVECTOR3& position, const D3DXVECTOR3& direction) {
    // An impact at (10, 7, 20) on a target standing at height 2 starts the column at (10, 2, 20).
    if (target != nullptr) return {{position.x, target->position.y, position.z}, {0, 1, 0}};
    return {position, direction};
}
