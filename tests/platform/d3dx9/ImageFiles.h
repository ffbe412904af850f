// Builders of small image files for the D3DX tests.
#pragma once

#include "platform/d3dx9/image_data.h"

#include <cstdint>
#include <vector>

namespace imagefiles {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void put32(Bytes& b, uint32_t v) {
    put16(b, v);
    put16(b, v >> 16);
}

// The 2 x 2 picture every file kind holds: red, green / blue, white, with the
// alpha values below where the kind has alpha.
inline const std::vector<uint32_t> opaque = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
inline const std::vector<uint32_t> translucent = {0x80FF0000, 0xFF00FF00, 0x000000FF, 0x40FFFFFF};

// A DDS header; the texels follow it.
inline Bytes ddsHeader(uint32_t w, uint32_t h, uint32_t mips, uint32_t pfFlags, uint32_t fourCC, uint32_t bits,
                       uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    Bytes f;
    put32(f, platform::d3dx::fmt::fourcc('D', 'D', 'S', ' '));
    put32(f, 124);
    put32(f, 0x1007 | (mips > 1 ? 0x20000 : 0));
    put32(f, h);
    put32(f, w);
    put32(f, 0);
    put32(f, 0);
    put32(f, mips);
    for (int i = 0; i < 11; ++i) put32(f, 0);
    put32(f, 32);
    for (uint32_t v : {pfFlags, fourCC, bits, r, g, b, a}) put32(f, v);
    put32(f, 0x1000);
    for (int i = 0; i < 4; ++i) put32(f, 0);
    return f;
}

}  // namespace imagefiles
