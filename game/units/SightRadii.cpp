/*
 * Scales the sight range by whether the unit moves: a range of 100 gives radii 70 and 40 at rest,
 * 50 and 30 when moving.
 */
#include "game/units/SightRadii.h"

#include "game/units/ICommandUnit.h"
#include "game/units/UnitTable.h"

SightRadii sightRadiiOf(ICommandUnit& unit) {
    const float range = unit.getSpec().sightRange;
    if (unit.isMoving()) return {range * 0.5f, range * 0.3f, 80};
    return {range * 0.7f, range * 0.4f, 120};
}
