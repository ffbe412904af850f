// DDS files: 2D textures with their mip levels, uncompressed (any RGB,
// luminance or alpha bit masks of 8 to 32 bits) or DXT1/3/5. Cube maps and
// volumes are refused.
#include "dxt_blocks.h"
#include "image_readers.h"
#include "le_reader.h"

#include <algorithm>
#include <bit>

namespace platform::d3dx {
namespace {

constexpr uint32_t ddsdMipMapCount = 0x20000;
constexpr uint32_t ddpfAlphaPixels = 0x1, ddpfAlpha = 0x2, ddpfFourCC = 0x4, ddpfRgb = 0x40,
                   ddpfLuminance = 0x20000;
constexpr uint32_t ddsCaps2CubeMap = 0x200, ddsCaps2Volume = 0x200000;

// Filled field by field in readDds, in the order the header stores them; r, g, b and a are bit
// masks within a pixel, not colour values.
struct PixelFormat {
    uint32_t flags = 0, fourCC = 0, bitCount = 0, r = 0, g = 0, b = 0, a = 0;
};

// A channel of a packed pixel, widened to 8 bits; a missing channel reads as `none`.
uint32_t channel(uint32_t pixel, uint32_t mask, uint32_t none) {
    if (mask == 0) return none;
    // Shifting by the mask's trailing zeros brings the value and its maximum down to bit 0. The
    // zero test above keeps the shift below 32 and the divisor nonzero.
    const uint32_t v = (pixel & mask) >> std::countr_zero(mask);
    const uint32_t max = mask >> std::countr_zero(mask);
    // Scales 0..max to 0..255, rounded to nearest. With mask 0x7C00, max is 31 and v = 16 gives
    // (4080 + 15) / 31 = 132. The product needs 64 bits, as a wide mask would overflow 32.
    return static_cast<uint32_t>((static_cast<uint64_t>(v) * 255 + max / 2) / max);
}

// The D3DFORMAT of uncompressed masks; 0 for combinations Direct3D has no name for.
uint32_t maskFormat(const PixelFormat& pf) {
    const bool alpha = (pf.flags & ddpfAlphaPixels) != 0;
    // The alpha mask counts only when its flag is set, so stray bits in an unused mask field still
    // match an entry without alpha.
    const uint32_t a = alpha ? pf.a : 0;
    if (pf.flags & ddpfLuminance) {
        if (pf.bitCount == 8 && pf.r == 0xFF) return fmt::L8;
        if (pf.bitCount == 16 && pf.r == 0xFF && a == 0xFF00) return fmt::A8L8;
        return 0;
    }
    // Tests pf.a itself, since alpha-only pixels announce themselves by ddpfAlpha and `a` is zero
    // unless ddpfAlphaPixels is set.
    if ((pf.flags & ddpfAlpha) && pf.bitCount == 8 && pf.a == 0xFF) return fmt::A8;
    struct Known { uint32_t bits, r, g, b, a, format; };
    static constexpr Known known[] = {
        {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, fmt::A8R8G8B8}, {32, 0xFF0000, 0xFF00, 0xFF, 0, fmt::X8R8G8B8},
        {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, fmt::A8B8G8R8}, {32, 0xFF, 0xFF00, 0xFF0000, 0, fmt::X8B8G8R8},
        {24, 0xFF0000, 0xFF00, 0xFF, 0, fmt::R8G8B8},            {16, 0xF800, 0x7E0, 0x1F, 0, fmt::R5G6B5},
        {16, 0x7C00, 0x3E0, 0x1F, 0x8000, fmt::A1R5G5B5},        {16, 0x7C00, 0x3E0, 0x1F, 0, fmt::X1R5G5B5},
        {16, 0xF00, 0xF0, 0xF, 0xF000, fmt::A4R4G4B4},           {16, 0xF00, 0xF0, 0xF, 0, fmt::X4R4G4B4},
    };
    if (!(pf.flags & ddpfRgb)) return 0;
    // Every mask must match exactly; the same colour masks with and without alpha are separate
    // entries.
    for (const Known& k : known)
        if (k.bits == pf.bitCount && k.r == pf.r && k.g == pf.g && k.b == pf.b && k.a == a) return k.format;
    return 0;
}

// Turns tightly packed little-endian pixels into 0xAARRGGBB. There is no bounds check here: data
// must hold width * height * bitCount / 8 bytes, which readDds checks before the call.
std::vector<uint32_t> decodeMasked(const PixelFormat& pf, uint32_t width, uint32_t height,
                                   std::span<const uint8_t> data) {
    const uint32_t bytes = pf.bitCount / 8;
    const bool alpha = (pf.flags & (ddpfAlphaPixels | ddpfAlpha)) != 0;
    const bool luminance = (pf.flags & ddpfLuminance) != 0;
    std::vector<uint32_t> argb(static_cast<size_t>(width) * height);
    const uint8_t* p = data.data();
    for (uint32_t& texel : argb) {
        uint32_t v = 0;
        // Builds the pixel from its lowest byte up, so a 24-bit pixel stored as 10 20 30 (hex)
        // becomes 0x302010.
        for (uint32_t i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
        p += bytes;
        // Without an alpha flag, or with a zero alpha mask, the texel is opaque.
        const uint32_t a = alpha ? channel(v, pf.a, 255) : 255;
        if (luminance) {
            // Luminance sits in the red mask alone and is copied to all three colour channels.
            const uint32_t l = channel(v, pf.r, 0);
            texel = a << 24 | l << 16 | l << 8 | l;
        } else {
            texel = a << 24 | channel(v, pf.r, 0) << 16 | channel(v, pf.g, 0) << 8 | channel(v, pf.b, 0);
        }
    }
    return argb;
}

}  // namespace

// Parses the header in file order, settles the format, then walks the levels from largest to
// smallest. With decode false it fills image.info and leaves image.levels empty. A false return
// from the level loop leaves info and the levels read so far in image, so callers must go by the
// result.
bool readDds(std::span<const uint8_t> file, Image& image, bool decode) {
    LeReader in(file);
    uint32_t magic, size, flags, height, width, pitch, depth, mipCount;
    if (!in.u32(magic) || magic != fmt::fourcc('D', 'D', 'S', ' ')) return false;
    // The fields must be read in this order, as LeReader moves forward through the file. The 124
    // bytes counted by size include the size field: 28 up to mipCount, 44 skipped, 32 of pixel
    // format, 8 of caps and 12 skipped.
    if (!in.u32(size) || size != 124 || !in.u32(flags) || !in.u32(height) || !in.u32(width) || !in.u32(pitch) ||
        !in.u32(depth) || !in.u32(mipCount) || !in.skip(11 * 4))
        return false;
    PixelFormat pf;
    uint32_t pfSize, caps, caps2;
    if (!in.u32(pfSize) || pfSize != 32 || !in.u32(pf.flags) || !in.u32(pf.fourCC) || !in.u32(pf.bitCount) ||
        !in.u32(pf.r) || !in.u32(pf.g) || !in.u32(pf.b) || !in.u32(pf.a) || !in.u32(caps) || !in.u32(caps2) ||
        !in.skip(3 * 4))
        return false;
    if (caps2 & (ddsCaps2CubeMap | ddsCaps2Volume)) return false;
    if (width == 0 || height == 0 || width > maxImageSide || height > maxImageSide) return false;

    uint32_t format;
    if (pf.flags & ddpfFourCC) {
        format = pf.fourCC;
        if (!fmt::isDxt(format)) return false;
    } else {
        // Whole bytes only, because the level size and decodeMasked both use bitCount / 8.
        if (pf.bitCount != 8 && pf.bitCount != 16 && pf.bitCount != 24 && pf.bitCount != 32) return false;
        format = maskFormat(pf);
        if (format == 0) return false;
    }
    // Length of a chain down to 1 x 1: for 256 x 64, bit_width(256) = 9 levels, 256 to 1.
    const uint32_t fullChain = static_cast<uint32_t>(std::bit_width(std::max(width, height)));
    // The count is believed only when its flag is set; a count of zero still means the one top
    // level.
    const uint32_t levels = (flags & ddsdMipMapCount) && mipCount > 0 ? mipCount : 1;
    if (levels > fullChain) return false;

    image.info = {width, height, levels, format, iffDds};
    image.levels.clear();
    // Every level must be present, also when only the header is asked for.
    for (uint32_t level = 0, w = width, h = height; level < levels; ++level) {
        const uint64_t bytes = fmt::isDxt(format) ? dxtLevelBytes(format, w, h)
                                                  : static_cast<uint64_t>(w) * h * (pf.bitCount / 8);
        // This must come before first() and the decoders, which rely on the bytes being there.
        if (!in.has(bytes)) return false;
        if (decode) {
            const std::span<const uint8_t> data = in.rest().first(static_cast<size_t>(bytes));
            ImageLevel& out = image.levels.emplace_back();
            out.width = w;
            out.height = h;
            if (fmt::isDxt(format)) {
                out.argb = decodeDxt(format, w, h, data);
                // The compressed bytes are kept beside the decoded texels, so the level holds both
                // forms.
                out.blocks.assign(data.begin(), data.end());
            } else {
                out.argb = decodeMasked(pf, w, h, data);
            }
        }
        in.skip(bytes);
        // Sides halve rounding down and stop at 1, so 8 x 2 goes on as 4 x 1, 2 x 1, 1 x 1.
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return true;
}

}  // namespace platform::d3dx
