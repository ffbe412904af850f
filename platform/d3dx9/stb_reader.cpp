// PNG, JPG and TGA through stb_image (the one translation unit that holds its
// implementation). Only those three decoders are compiled in.
#include "image_readers.h"

#include <algorithm>
#include <climits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS 16384
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

static_assert(STBI_MAX_DIMENSIONS == platform::d3dx::maxImageSide);

namespace platform::d3dx {
namespace {

// The file kind by signature; TGA has none, so whatever stb reads as an
// image without one of the others' signatures is taken as TGA.
FileFormat kindOf(std::span<const uint8_t> file) {
    static constexpr uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() >= sizeof png && std::equal(png, png + sizeof png, file.begin())) return iffPng;
    if (file.size() >= 3 && file[0] == 0xFF && file[1] == 0xD8 && file[2] == 0xFF) return iffJpg;
    return iffTga;
}

// stb's TGA reader pads missing pixels; an uncompressed TGA must hold them all.
bool tgaComplete(std::span<const uint8_t> file, int w, int h) {
    if (file.size() < 18) return false;
    const uint32_t type = file[2];
    if (type != 1 && type != 2 && type != 3) return true;  // run-length data: stb checks as it goes
    const uint64_t mapBytes = static_cast<uint64_t>(file[5] | file[6] << 8) * ((file[7] + 7) / 8);
    const uint64_t pixelBytes = static_cast<uint64_t>(w) * h * ((file[16] + 7) / 8);
    return file.size() >= 18 + file[0] + mapBytes + pixelBytes;
}

}  // namespace

bool readStbImage(std::span<const uint8_t> file, Image& image, bool decode) {
    if (file.size() > INT_MAX) return false;
    const auto* data = reinterpret_cast<const stbi_uc*>(file.data());
    const int length = static_cast<int>(file.size());
    int w, h, components;
    if (!stbi_info_from_memory(data, length, &w, &h, &components) || w <= 0 || h <= 0) return false;
    const FileFormat kind = kindOf(file);
    if (kind == iffTga && !tgaComplete(file, w, h)) return false;
    const bool alpha = components == 2 || components == 4;
    image.info = {static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, alpha ? fmt::A8R8G8B8 : fmt::X8R8G8B8,
                  kind};
    image.levels.clear();
    if (!decode) return true;

    int dw, dh, dc;
    stbi_uc* rgba = stbi_load_from_memory(data, length, &dw, &dh, &dc, 4);
    if (!rgba) return false;
    if (dw != w || dh != h) {
        stbi_image_free(rgba);
        return false;
    }
    ImageLevel& level = image.levels.emplace_back();
    level.width = image.info.width;
    level.height = image.info.height;
    level.argb.resize(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < level.argb.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        level.argb[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                        static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return true;
}

}  // namespace platform::d3dx
