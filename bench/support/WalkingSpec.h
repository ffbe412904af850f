// The unit record of the benchmarks' walking units: 1000 HP, forward speed
// 80, sight 300, walking on legs.
#pragma once

#include "game/units/VantorSpec.h"

namespace bench {

inline VantorSpec walkingUnitSpec() {
    VantorSpec spec{};
    spec.hp = 1000;
    spec.forwardSpeed = 80;
    spec.sightRange = 300;
    spec.moveType = 1;
    spec.legType = 1;
    return spec;
}

}  // namespace bench
