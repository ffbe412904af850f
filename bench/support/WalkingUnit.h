// The unit record of the benchmarks' walking units: 1000 HP, forward speed
// 80, sight 300, walking on legs.
#pragma once

#include "game/units/UnitTable.h"

namespace bench {

inline VantorSpec walkingUnitRecord() {
    VantorSpec record{};
    record.hp = 1000;
    record.forwardSpeed = 80;
    record.sightRange = 300;
    record.moveType = 1;
    record.legType = 1;
    return record;
}

}  // namespace bench
