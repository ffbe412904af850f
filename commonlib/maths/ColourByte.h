// A colour channel from a fraction: 255 from 1 on, 0 up to 0, else rounded.
#pragma once

#include <cstdint>

namespace QZCommonLib {

inline uint32_t colourByte(float fraction) {
    if (fraction >= 1.f) return 255;
    if (fraction <= 0.f) return 0;
    return static_cast<uint32_t>(fraction * 255.f + 0.5f);
}

}  // namespace QZCommonLib
