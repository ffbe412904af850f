/*
 * Reads a texture record, a size header followed by three bytes per pixel, and expands the pixels
 * to 32-bit ARGB. A colour key, where the record has one, is applied in argb and not while
 * reading.
 */
#include "commonlib/TextureRecord.h"

#include "commonlib/ModelFormat.h"

namespace QZCommonLib {

TextureRecord TextureRecord::read(ModelReader& in) {
    TextureRecord record;
    const uint32_t side = in.u32();
    // A nonzero first word is the side of a square texture; zero announces a kind word, which
    // decides the fields that follow.
    if (side != 0) {
        record.width = record.height = side;
    } else {
        const uint32_t kind = in.u32();
        if (kind == modelformat::textureSized || kind == modelformat::textureSizedKeyed) {
            record.width = in.u32();
            record.height = in.u32();
        }
        if (kind == modelformat::textureSizedKeyed) {
            record.colourKeyed = in.u8() != 0;
            record.colourKey = in.u32();
        }
    }
    // Both sides are below 2^32, so the pixel count fits in 64 bits.
    const uint64_t pixels = static_cast<uint64_t>(record.width) * record.height;
    // Checked before the resize, so that false dimensions cannot cause a huge allocation.
    in.requireRecords(pixels, 3);
    record.rgb.resize(pixels * 3);
    if (!record.rgb.empty()) in.bytes(record.rgb.data(), record.rgb.size());
    return record;
}

std::vector<uint32_t> TextureRecord::argb() const {
    std::vector<uint32_t> out(rgb.size() / 3);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t colour = static_cast<uint32_t>(rgb[3 * i]) << 16 | static_cast<uint32_t>(rgb[3 * i + 1]) << 8 |
                                rgb[3 * i + 2];
        // The key's top byte is ignored: 0x1200FF00 matches the pixel 00 FF 00, which becomes
        // 0x0000FF00, while any other pixel gets alpha 0xFF.
        const bool clear = colourKeyed && colour == (colourKey & 0xFFFFFFu);
        out[i] = (clear ? 0u : 0xFF000000u) | colour;
    }
    return out;
}

}  // namespace QZCommonLib
