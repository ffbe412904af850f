// A terrain cell address: the block of the height map and the cell in it.
#pragma once

#include <cstdint>

namespace QZCommonLib {

struct GridAddress {
    std::int32_t blockX, blockZ, cellX, cellZ;

    // A negative component marks an address off the map.
    bool isValid() const { return blockX >= 0 && blockZ >= 0 && cellX >= 0 && cellZ >= 0; }
};

}  // namespace QZCommonLib
