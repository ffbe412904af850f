/*
 * Converts between S3TC blocks and 0xAARRGGBB texels, one 4 x 4 block at a time, left to right and
 * top to bottom. Decoding expands a block's colour half into 16 texels, then for DXT3 and DXT5
 * overwrites their alpha from the first 8 bytes, and copies the part inside the image. Encoding
 * gathers 16 texels and leaves the colours to stb_dxt; DXT3 alpha is packed here. Both directions
 * step by dxtBlockBytes, which also underlies dxtLevelBytes, so buffer sizes and block positions
 * agree.
 */
#include "dxt_blocks.h"

#include "image_data.h"

#include <algorithm>
#include <cstring>  // stb_dxt uses memcpy

#define STB_DXT_IMPLEMENTATION
#define STB_DXT_STATIC
#include <stb/stb_dxt.h>

namespace platform::d3dx {
namespace {

uint32_t rgb565ToArgb(uint16_t c) {
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Repeating the top bits in the low ones makes full intensity reach 255: 31 gives 248 | 7, and
    // 16 gives 128 | 4 = 132.
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Channel-wise (a * wa + b * wb) / (wa + wb) of two opaque colours.
uint32_t mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / (wa + wb)) << shift;
    }
    return out;
}

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The colour half of a block; DXT1 blocks with c0 <= c1 have a transparent 4th colour.
void decodeColours(const uint8_t* p, bool dxt1, uint32_t out[16]) {
    const uint16_t c0 = le16(p), c1 = le16(p + 2);
    uint32_t palette[4] = {rgb565ToArgb(c0), rgb565ToArgb(c1), 0, 0};
    // DXT3 and DXT5 take the four-colour palette whatever the order of c0 and c1; equal endpoints
    // in DXT1 fall to the other branch.
    if (c0 > c1 || !dxt1) {
        palette[2] = mix(palette[0], palette[1], 2, 1);
        palette[3] = mix(palette[0], palette[1], 1, 2);
    } else {
        palette[2] = mix(palette[0], palette[1], 1, 1);
        palette[3] = 0;
    }
    // Each row has one byte, leftmost texel in the lowest two bits: texel 6 reads bits 4 and 5 of
    // p[5].
    for (int i = 0; i < 16; ++i) out[i] = palette[(p[4 + i / 4] >> (2 * (i % 4))) & 3];
}

void decodeExplicitAlpha(const uint8_t* p, uint32_t out[16]) {
    for (int i = 0; i < 16; ++i) {
        const uint32_t a4 = (p[i / 2] >> (4 * (i % 2))) & 15;
        // Multiplying by 17 spreads 0..15 over 0..255 exactly (8 becomes 136). Only the top byte
        // is replaced, so decodeColours must have filled out first.
        out[i] = (out[i] & 0x00FFFFFFu) | (a4 * 17) << 24;
    }
}

void decodeInterpolatedAlpha(const uint8_t* p, uint32_t out[16]) {
    uint32_t a[8] = {p[0], p[1]};
    // The order of the endpoints selects the palette: a first value above the second gives six
    // steps between them, otherwise four steps plus fixed 0 and 255. For 255 and 0, a[2] is 6 *
    // 255 / 7 = 218.
    if (a[0] > a[1]) {
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0;
        a[7] = 255;
    }
    // The 16 three-bit indices run across byte boundaries, so all 48 bits are joined first; texel
    // 15 sits at bit 45.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(p[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) out[i] = (out[i] & 0x00FFFFFFu) | a[(bits >> (3 * i)) & 7] << 24;
}

}  // namespace

uint32_t dxtBlockBytes(uint32_t format) { return format == fmt::DXT1 ? 8 : 16; }

uint64_t dxtLevelBytes(uint32_t format, uint32_t width, uint32_t height) {
    // Rounds each side up to whole blocks: 5 x 3 in DXT1 is 2 * 1 * 8 = 16 bytes, and 1 x 1 still
    // takes 8. Widening before adding 3 avoids wrapping.
    return (static_cast<uint64_t>(width) + 3) / 4 * ((static_cast<uint64_t>(height) + 3) / 4) * dxtBlockBytes(format);
}

std::vector<uint32_t> decodeDxt(uint32_t format, uint32_t width, uint32_t height, std::span<const uint8_t> blocks) {
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
    const uint32_t blockBytes = dxtBlockBytes(format);
    const uint8_t* p = blocks.data();
    for (uint32_t by = 0; by < height; by += 4) {
        for (uint32_t bx = 0; bx < width; bx += 4, p += blockBytes) {
            uint32_t texels[16];
            if (format == fmt::DXT1) {
                decodeColours(p, true, texels);
            } else {
                // Colours lie behind the 8 alpha bytes and are decoded first, since that step
                // writes whole texels and would wipe the alpha.
                decodeColours(p + 8, false, texels);
                if (format == fmt::DXT3)
                    decodeExplicitAlpha(p, texels);
                else
                    decodeInterpolatedAlpha(p, texels);
            }
            // Texels beyond the right or bottom edge are dropped; p still advances by a whole
            // block.
            for (uint32_t y = 0; y < 4 && by + y < height; ++y)
                for (uint32_t x = 0; x < 4 && bx + x < width; ++x)
                    argb[static_cast<size_t>(by + y) * width + bx + x] = texels[y * 4 + x];
        }
    }
    return argb;
}

std::vector<uint8_t> encodeDxt(uint32_t format, uint32_t width, uint32_t height, std::span<const uint32_t> argb) {
    const uint32_t blockBytes = dxtBlockBytes(format);
    std::vector<uint8_t> out(dxtLevelBytes(format, width, height));
    uint8_t* dst = out.data();
    for (uint32_t by = 0; by < height; by += 4) {
        for (uint32_t bx = 0; bx < width; bx += 4, dst += blockBytes) {
            uint8_t rgba[64];
            for (uint32_t y = 0; y < 4; ++y) {
                for (uint32_t x = 0; x < 4; ++x) {
                    // Clamping repeats the edge texels, so a partial block has no undefined input
                    // for the compressor.
                    const uint32_t sx = std::min(bx + x, width - 1), sy = std::min(by + y, height - 1);
                    const uint32_t c = argb[static_cast<size_t>(sy) * width + sx];
                    uint8_t* t = rgba + (y * 4 + x) * 4;
                    // stb_dxt expects bytes in the order R, G, B, A.
                    t[0] = static_cast<uint8_t>(c >> 16);
                    t[1] = static_cast<uint8_t>(c >> 8);
                    t[2] = static_cast<uint8_t>(c);
                    t[3] = static_cast<uint8_t>(c >> 24);
                }
            }
            if (format == fmt::DXT3) {
                // Explicit alpha: 4 bits a texel, then a colour block as DXT1's.
                for (int t = 0; t < 16; t += 2)
                    dst[t / 2] = static_cast<uint8_t>((rgba[t * 4 + 3] * 15 + 127) / 255 |
                                                      (rgba[t * 4 + 7] * 15 + 127) / 255 << 4);
                stb_compress_dxt_block(dst + 8, rgba, 0, STB_DXT_HIGHQUAL);
            } else {
                // With alpha 1 stb_dxt writes 16 bytes, alpha block first; with 0 just the 8-byte
                // colour block, matching blockBytes.
                stb_compress_dxt_block(dst, rgba, format == fmt::DXT5 ? 1 : 0, STB_DXT_HIGHQUAL);
            }
        }
    }
    return out;
}

}  // namespace platform::d3dx
