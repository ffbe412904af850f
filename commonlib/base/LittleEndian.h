// Little-endian fields of the binary files, decoded byte by byte so that the
// layout never depends on the host or on struct packing. Callers check the
// bounds first; these only decode.
#pragma once

#include <bit>
#include <cstdint>

namespace QZCommonLib {

inline std::uint16_t readLE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

inline std::uint32_t readLE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// An IEEE single stored as its four little-endian bytes.
inline float readLEFloat(const std::uint8_t* p) { return std::bit_cast<float>(readLE32(p)); }

inline void writeLE32(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace QZCommonLib
