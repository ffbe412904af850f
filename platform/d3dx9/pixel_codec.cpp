/*
 * Converts between ARGB words and the rows of a locked surface. Plain formats are described by a
 * table of channel positions, so one pair of pixel functions serves them all, and the row loops
 * only move bytes. DXT formats are not in that table: they go through the block encoder and
 * decoder, with the rows of blocks copied to or from the surface's pitch.
 */
#include "pixel_codec.h"

#include "dxt_blocks.h"
#include "image_data.h"

#include <cstring>

namespace platform::d3dx {
namespace {

// A packed channel of `bits` bits at `shift`, to and from 8 bits (rounded).
struct Channel {
    uint32_t shift, bits;
    uint32_t get(uint32_t pixel) const {
        // A missing channel would make max 0 and the division below fail.
        if (bits == 0) return 0;
        const uint32_t max = (1u << bits) - 1;
        // Adding half the divisor rounds to nearest: a 5-bit 16 gives (4080 + 15) / 31 = 132, and
        // put turns 132 back into 16.
        return ((pixel >> shift & max) * 255 + max / 2) / max;
    }
    uint32_t put(uint32_t value) const {
        if (bits == 0) return 0;
        const uint32_t max = (1u << bits) - 1;
        return (value * max + 127) / 255 << shift;
    }
};

// Formats of at most 32 bits a pixel with plain channels. Alpha bits 0: the
// format has none and alpha reads 255; colour bits 0: colour reads 0.
struct Packed {
    uint32_t format, bytes;
    Channel a, r, g, b;
    bool luminance;
};

// The four pairs are shift and bit count for alpha, red, green and blue. Luminance sits in the red
// slot.
constexpr Packed packedFormats[] = {
    {fmt::A8R8G8B8, 4, {24, 8}, {16, 8}, {8, 8}, {0, 8}, false},
    {fmt::X8R8G8B8, 4, {24, 0}, {16, 8}, {8, 8}, {0, 8}, false},
    {fmt::R5G6B5, 2, {0, 0}, {11, 5}, {5, 6}, {0, 5}, false},
    {fmt::X1R5G5B5, 2, {15, 0}, {10, 5}, {5, 5}, {0, 5}, false},
    {fmt::A1R5G5B5, 2, {15, 1}, {10, 5}, {5, 5}, {0, 5}, false},
    {fmt::A4R4G4B4, 2, {12, 4}, {8, 4}, {4, 4}, {0, 4}, false},
    {fmt::A8, 1, {0, 8}, {0, 0}, {0, 0}, {0, 0}, false},
    {fmt::L8, 1, {0, 0}, {0, 8}, {0, 0}, {0, 0}, true},
};

// Null for DXT as well as for unknown formats, so the callers must handle DXT separately.
const Packed* packed(uint32_t format) {
    for (const Packed& p : packedFormats)
        if (p.format == format) return &p;
    return nullptr;
}

uint32_t decodePixel(const Packed& p, uint32_t v) {
    const uint32_t a = p.a.bits ? p.a.get(v) : 255;
    if (p.luminance) {
        const uint32_t l = p.r.get(v);
        return a << 24 | l << 16 | l << 8 | l;
    }
    return a << 24 | p.r.get(v) << 16 | p.g.get(v) << 8 | p.b.get(v);
}

uint32_t encodePixel(const Packed& p, uint32_t c) {
    const uint32_t a = c >> 24, r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
    // The weights add up to 256, so white stays 255 after the shift; 128 rounds to nearest.
    if (p.luminance) return p.r.put((r * 77 + g * 150 + b * 29 + 128) >> 8);
    return p.a.put(a) | p.r.put(r) | p.g.put(g) | p.b.put(b);
}

}  // namespace

bool knownPixelFormat(uint32_t format) { return packed(format) != nullptr || fmt::isDxt(format); }

bool formatHasAlpha(uint32_t format) {
    if (const Packed* p = packed(format)) return p->a.bits != 0;
    // DXT1 counts as having alpha because its blocks can mark texels transparent.
    return format == fmt::DXT3 || format == fmt::DXT5 || format == fmt::DXT1;
}

bool writeTexels(uint32_t format, uint32_t width, uint32_t height, std::span<const uint32_t> argb, uint8_t* dest,
                 size_t pitch) {
    if (fmt::isDxt(format)) {
        const std::vector<uint8_t> blocks = encodeDxt(format, width, height, argb);
        // Partial blocks count as whole ones: 10 x 6 texels take 2 rows of 3 blocks. pitch must be
        // at least rowBytes, and any bytes beyond that in a row are left alone.
        const size_t rowBytes = static_cast<size_t>((width + 3) / 4) * dxtBlockBytes(format);
        for (uint32_t row = 0; row < (height + 3) / 4; ++row)
            std::memcpy(dest + row * pitch, blocks.data() + row * rowBytes, rowBytes);
        return true;
    }
    const Packed* p = packed(format);
    if (!p) return false;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* out = dest + y * pitch;
        for (uint32_t x = 0; x < width; ++x, out += p->bytes) {
            const uint32_t v = encodePixel(*p, argb[static_cast<size_t>(y) * width + x]);
            // Low byte first, whatever the byte order of the host.
            for (uint32_t i = 0; i < p->bytes; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
        }
    }
    return true;
}

bool readTexels(uint32_t format, uint32_t width, uint32_t height, const uint8_t* src, size_t pitch,
                std::vector<uint32_t>& argb) {
    if (fmt::isDxt(format)) {
        const size_t rowBytes = static_cast<size_t>((width + 3) / 4) * dxtBlockBytes(format);
        // Gathers the rows without their pitch gaps, since the decoder gets one continuous run of
        // blocks.
        std::vector<uint8_t> blocks(rowBytes * ((height + 3) / 4));
        for (uint32_t row = 0; row < (height + 3) / 4; ++row)
            std::memcpy(blocks.data() + row * rowBytes, src + row * pitch, rowBytes);
        argb = decodeDxt(format, width, height, blocks);
        return true;
    }
    const Packed* p = packed(format);
    // An unknown format leaves argb untouched.
    if (!p) return false;
    argb.resize(static_cast<size_t>(width) * height);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* in = src + y * pitch;
        for (uint32_t x = 0; x < width; ++x, in += p->bytes) {
            uint32_t v = 0;
            for (uint32_t i = 0; i < p->bytes; ++i) v |= static_cast<uint32_t>(in[i]) << (8 * i);
            argb[static_cast<size_t>(y) * width + x] = decodePixel(*p, v);
        }
    }
    return true;
}

}  // namespace platform::d3dx
