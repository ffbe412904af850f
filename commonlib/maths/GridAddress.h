// A terrain cell address: the block of the height map and the cell in it.
#pragma once

#include <cstdint>

namespace QZCommonLib {

struct GridAddress {
    std::int32_t blockX, blockZ, cellX, cellZ;

    // A negative component marks an address off the map.
    bool isValid() const { return blockX >= 0 && blockZ >= 0 && cellX >= 0 && cellZ >= 0; }

    // The address dx, dz cells away in a map of m cells per block side: the
    // cell indexes are brought into 0..m-1 while the block indexes move with
    // them, so the result may lie off the map (negative or too large blocks).
    GridAddress* offset(GridAddress* out, std::int32_t dx, std::int32_t dz, std::int32_t m) const {
        *out = *this;
        wrap(&out->cellX, &out->blockX, dx, m);
        wrap(&out->cellZ, &out->blockZ, dz, m);
        return out;
    }

private:
    static void wrap(std::int32_t* cell, std::int32_t* block, std::int32_t delta, std::int32_t m) {
        *cell += delta;
        while (*cell < 0) {
            *cell += m;
            --*block;
        }
        while (*cell >= m) {
            *cell -= m;
            ++*block;
        }
    }
};

}  // namespace QZCommonLib
