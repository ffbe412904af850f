// Windows bitmaps: uncompressed 1, 4 and 8 bits with a palette, 16 bits
// (5-5-5 or bit fields), 24 bits and 32 bits (alpha only when a bit-field
// header names an alpha mask). Also the writer of 24- and 32-bit files.
#include "image_readers.h"
#include "le_reader.h"

#include <bit>
#include <limits>

namespace platform::d3dx {
namespace {

constexpr uint32_t biRgb = 0, biBitFields = 3, biAlphaBitFields = 6;
constexpr uint32_t fileHeaderBytes = 14, infoHeaderBytes = 40;

// Takes one channel out of a pixel and stretches it to 0..255, rounded to nearest. With mask
// 0x7C00 the largest value is 31, so 16 becomes (16 * 255 + 15) / 31 = 132. The product is 64 bits
// wide because a mask may span up to 32 bits.
uint32_t channel(uint32_t pixel, uint32_t mask) {
    // A zero mask would lead to a shift by 32 and a division by zero.
    if (mask == 0) return 0;
    const uint32_t max = mask >> std::countr_zero(mask);
    return static_cast<uint32_t>((static_cast<uint64_t>((pixel & mask) >> std::countr_zero(mask)) * 255 + max / 2) /
                                 max);
}

// Low byte first, whatever the machine. Higher bits are dropped, which put32 relies on for its
// first half.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v);
    put16(out, v >> 16);
}

}  // namespace

// Checks the headers and that all pixel rows are present before it touches the image. Without
// decode it stops after the info, so the palette is not looked at. With decode a short palette
// still fails after the info is set, so the image counts only when true comes back.
bool readBmp(std::span<const uint8_t> file, Image& image, bool decode) {
    LeReader in(file);
    uint16_t magic, planes, bits;
    uint32_t fileSize, offBits, headerSize, compression, sizeImage, clrUsed;
    int32_t width, height;
    if (!in.u16(magic) || magic != 0x4D42 || !in.u32(fileSize) || !in.skip(4) || !in.u32(offBits)) return false;
    if (!in.u32(headerSize) || headerSize < infoHeaderBytes || !in.i32(width) || !in.i32(height) || !in.u16(planes) ||
        !in.u16(bits) || !in.u32(compression) || !in.u32(sizeImage) || !in.skip(8) || !in.u32(clrUsed) ||
        !in.skip(4))
        return false;
    // The smallest int32 has no positive counterpart, so negating it for a top-down image would
    // overflow.
    if (planes != 1 || width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min()) return false;
    const bool topDown = height < 0;
    const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(topDown ? -height : height);
    if (w > maxImageSide || h > maxImageSide) return false;

    // Bit masks: inside a V2+ header, or after a plain 40-byte one.
    uint32_t rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    const bool bitFields = compression == biBitFields || compression == biAlphaBitFields;
    if (bitFields) {
        if (bits != 16 && bits != 32) return false;
        // The reader now stands 40 bytes into the header. Longer headers keep their masks there
        // and a plain one is followed by them, so the same reads serve both. The fourth mask is
        // part of headers from 56 bytes on: 40 plus four masks of 4.
        const bool hasAlphaMask = compression == biAlphaBitFields || headerSize >= 56;
        if (!in.u32(rMask) || !in.u32(gMask) || !in.u32(bMask) || (hasAlphaMask && !in.u32(aMask))) return false;
        if (rMask == 0 && gMask == 0 && bMask == 0) return false;
    } else if (compression != biRgb) {
        return false;
    } else if (bits == 16) {
        rMask = 0x7C00, gMask = 0x3E0, bMask = 0x1F;
    } else if (bits == 24 || bits == 32) {
        // The alpha mask stays 0, so the top byte of a plain 32-bit pixel is ignored.
        rMask = 0xFF0000, gMask = 0xFF00, bMask = 0xFF;
    } else if (bits != 1 && bits != 4 && bits != 8) {
        return false;
    }
    LeReader paletteIn(file, fileHeaderBytes + headerSize);
    if (headerSize == infoHeaderBytes && bitFields) paletteIn.skip(compression == biAlphaBitFields ? 16 : 12);

    uint32_t format;
    // The format only reports what the file held; decoded pixels are always 32-bit ARGB. Images of
    // 1 and 4 bits count as P8 too.
    if (bits <= 8) format = fmt::P8;
    else if (bits == 24) format = fmt::R8G8B8;
    else if (bits == 16) format = gMask == 0x7E0 ? fmt::R5G6B5 : aMask ? fmt::A1R5G5B5 : fmt::X1R5G5B5;
    else format = aMask ? fmt::A8R8G8B8 : fmt::X8R8G8B8;

    // Rows are padded to 4 bytes: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2 words, so 8
    // bytes.
    const uint64_t stride = (static_cast<uint64_t>(w) * bits + 31) / 32 * 4;
    LeReader pixelsIn(file, 0);
    // The decoding loops index the pixel data without further checks and depend on this one.
    if (!pixelsIn.skip(offBits) || !pixelsIn.has(stride * h)) return false;
    image.info = {w, h, 1, format, iffBmp};
    image.levels.clear();
    if (!decode) return true;

    std::vector<uint32_t> palette;
    if (bits <= 8) {
        // Zero stands for the full palette, 2 to the power of bits.
        const uint32_t entries = clrUsed ? clrUsed : 1u << bits;
        if (entries > 256) return false;
        for (uint32_t i = 0; i < entries; ++i) {
            uint32_t bgrx;
            if (!paletteIn.u32(bgrx)) return false;
            // Stored as blue, green, red and a spare byte, which read low byte first is already in
            // ARGB order; the spare byte is replaced by full alpha.
            palette.push_back(0xFF000000u | (bgrx & 0xFFFFFF));
        }
    }
    ImageLevel& level = image.levels.emplace_back();
    level.width = w;
    level.height = h;
    level.argb.resize(static_cast<size_t>(w) * h);
    const uint8_t* data = pixelsIn.rest().data();
    for (uint32_t y = 0; y < h; ++y) {
        // A positive height means the file begins with the bottom row, while the output begins
        // with the top one.
        const uint8_t* row = data + (topDown ? y : h - 1 - y) * stride;
        uint32_t* out = level.argb.data() + static_cast<size_t>(y) * w;
        for (uint32_t x = 0; x < w; ++x) {
            if (bits <= 8) {
                const uint32_t perByte = 8 / bits;
                // The leftmost pixel sits in the highest bits. At 4 bits, x = 2 takes byte 1
                // shifted by 4 and x = 3 the same byte shifted by 0.
                const uint32_t index = (row[x / perByte] >> (8 - bits * (x % perByte + 1))) & ((1u << bits) - 1);
                // A palette may have fewer entries than the bits can address; indices past its end
                // become opaque black.
                out[x] = index < palette.size() ? palette[index] : 0xFF000000u;
                continue;
            }
            const uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
            uint32_t v = 0;
            for (uint32_t i = 0; i < bits / 8u; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
            // Without a mask channel would return 0, which would make the image fully transparent.
            const uint32_t a = aMask ? channel(v, aMask) : 255;
            out[x] = a << 24 | channel(v, rMask) << 16 | channel(v, gMask) << 8 | channel(v, bMask);
        }
    }
    return true;
}

// Expects width * height pixels in argb, top row first.
std::vector<uint8_t> writeBmp(uint32_t width, uint32_t height, std::span<const uint32_t> argb, bool withAlpha) {
    const uint32_t bytesPerPixel = withAlpha ? 4 : 3;
    // At 24 bits a width of 5 has 15 bytes of pixels and a stride of 16.
    const uint32_t stride = (width * bytesPerPixel + 3) / 4 * 4;
    const uint32_t imageBytes = stride * height;
    std::vector<uint8_t> out;
    out.reserve(fileHeaderBytes + infoHeaderBytes + imageBytes);
    put16(out, 0x4D42);
    put32(out, fileHeaderBytes + infoHeaderBytes + imageBytes);
    put32(out, 0);
    put32(out, fileHeaderBytes + infoHeaderBytes);
    put32(out, infoHeaderBytes);
    put32(out, width);
    put32(out, height);  // bottom-up
    put16(out, 1);
    put16(out, static_cast<uint16_t>(bytesPerPixel * 8));
    put32(out, biRgb);
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    // Counts from the last row down to 0; testing before the decrement keeps the unsigned y from
    // wrapping inside the body.
    for (uint32_t y = height; y-- > 0;) {
        const size_t start = out.size();
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t c = argb[static_cast<size_t>(y) * width + x];
            // Lowest byte first gives blue, green, red and, at four bytes, alpha.
            for (uint32_t i = 0; i < bytesPerPixel; ++i) out.push_back(static_cast<uint8_t>(c >> (8 * i)));
        }
        out.resize(start + stride, 0);
    }
    return out;
}

}  // namespace platform::d3dx
