// Over the texture layer's own codecs: its BMP writer, its DXT encoder and
// its filter, so what is written is what the loader reads back.
#include "tools/resgen/ImageWriter.h"

#include "platform/d3dx9/dxt_blocks.h"
#include "platform/d3dx9/image_data.h"
#include "platform/d3dx9/image_ops.h"

#include <algorithm>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace resgen {

// Clamping comes before the cast, so the result stays within 0 to 255. The added half turns the
// cast's truncation into rounding: 0.5 gives 127.5 + 0.5 = 128.
uint32_t channelByte(float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

namespace {

// Appends the word lowest byte first whatever the host's byte order: 0x11223344 becomes 44 33 22
// 11. An ARGB word therefore lands as blue, green, red, alpha.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// The 128-byte header: magic, the 124-byte DDS_HEADER with its pixel format.
std::string ddsHeader(uint32_t width, uint32_t height, uint32_t levels, DdsFormat format) {
    namespace fmt = platform::d3dx::fmt;
    constexpr uint32_t caps = 0x1, height_ = 0x2, width_ = 0x4, pixelFormat = 0x1000, mipCount = 0x20000,
                       linearSize = 0x80000, pitch = 0x8;
    constexpr uint32_t capsTexture = 0x1000, capsComplex = 0x8, capsMipMap = 0x400000;
    const bool compressed = format != DdsFormat::argb;
    std::string h = "DDS ";
    put32(h, 124);
    put32(h, caps | height_ | width_ | pixelFormat | (levels > 1 ? mipCount : 0) | (compressed ? linearSize : pitch));
    put32(h, height);
    put32(h, width);
    // This field has two meanings: the byte size of the whole top level for DXT data, or the bytes
    // in one row for plain texels, so 1024 for a width of 256. The flag chosen above must agree
    // with it.
    put32(h, compressed ? static_cast<uint32_t>(platform::d3dx::dxtLevelBytes(
                              format == DdsFormat::dxt1 ? fmt::DXT1 : fmt::DXT5, width, height))
                        : width * 4);
    put32(h, 0);
    put32(h, levels);
    for (int i = 0; i < 11; ++i) put32(h, 0);
    put32(h, 32);
    if (compressed) {
        put32(h, 0x4);  // DDPF_FOURCC
        put32(h, format == DdsFormat::dxt1 ? fmt::DXT1 : fmt::DXT5);
        // Both branches must write seven words after the size of 32, or the caps that follow would
        // shift. Here the bit count and the four masks are zero, because the four-character code
        // alone tells the format.
        for (int i = 0; i < 5; ++i) put32(h, 0);
    } else {
        put32(h, 0x41);  // DDPF_RGB | DDPF_ALPHAPIXELS
        put32(h, 0);
        // Bit count, then the red, green, blue and alpha masks, matching the ARGB words that
        // ddsImage writes unchanged.
        for (uint32_t v : {32u, 0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}) put32(h, v);
    }
    put32(h, capsTexture | (levels > 1 ? capsComplex | capsMipMap : 0));
    for (int i = 0; i < 4; ++i) put32(h, 0);
    return h;
}

}  // namespace

std::string bmpImage(const Picture& picture, bool withAlpha) {
    const std::vector<uint8_t> bytes = platform::d3dx::writeBmp(picture.width, picture.height, picture.argb, withAlpha);
    return std::string(bytes.begin(), bytes.end());
}

Picture halved(const Picture& picture) {
    // The division drops a remainder, so a side of 5 becomes 2, while a side already at 1 stays
    // there as the other goes on shrinking.
    const platform::d3dx::ImageLevel level = platform::d3dx::resample(
        {picture.width, picture.height, picture.argb, {}}, std::max(picture.width / 2, 1u),
        std::max(picture.height / 2, 1u), platform::d3dx::filterBox);
    return {level.width, level.height, level.argb};
}

std::string ddsImage(const Picture& picture, DdsFormat format, uint32_t levels) {
    namespace fmt = platform::d3dx::fmt;
    // Clamped before the header is written, so the count stored there equals the number of levels
    // that follow. A request for 0 writes one level.
    levels = std::clamp(levels, 1u, platform::d3dx::textureLevels(0, picture.width, picture.height, 1));
    std::string out = ddsHeader(picture.width, picture.height, levels, format);
    Picture level = picture;
    for (uint32_t i = 0; i < levels; ++i) {
        // Each level is filtered from the one before it, not from the full picture, so the loop
        // has to run in order.
        if (i > 0) level = halved(level);
        if (format == DdsFormat::argb) {
            for (uint32_t c : level.argb) put32(out, c);
        } else {
            const std::vector<uint8_t> blocks = platform::d3dx::encodeDxt(
                format == DdsFormat::dxt1 ? fmt::DXT1 : fmt::DXT5, level.width, level.height, level.argb);
            out.append(blocks.begin(), blocks.end());
        }
    }
    return out;
}

std::string jpgImage(const Picture& picture, int quality) {
    std::vector<uint8_t> rgb;
    rgb.reserve(picture.argb.size() * 3);
    for (const uint32_t texel : picture.argb) {
        // The encoder is told of three components a texel and takes them as red, green, blue,
        // hence the shifts from the high byte down.
        rgb.push_back(static_cast<uint8_t>(texel >> 16));
        rgb.push_back(static_cast<uint8_t>(texel >> 8));
        rgb.push_back(static_cast<uint8_t>(texel));
    }
    std::string out;
    stbi_write_jpg_to_func(
        [](void* context, void* data, int size) {
            // The encoder hands over its output in pieces, so each one is appended. The lambda
            // captures nothing, as it must convert to a plain function pointer, and reaches the
            // string through context.
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
        },
        &out, static_cast<int>(picture.width), static_cast<int>(picture.height), 3, rgb.data(), quality);
    return out;
}

}  // namespace resgen
