// Image files of the sample data set, in the formats the program's texture
// loading reads: BMP (24 or 32 bits), JPEG and DDS (A8R8G8B8, DXT1 or DXT5, with
// an optional mip chain). Pictures are ARGB words, rows top to bottom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

struct Picture {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> argb;
};

// A colour channel from 0 to 1 (clamped) as the nearest byte value.
uint32_t channelByte(float value);

std::string bmpImage(const Picture& picture, bool withAlpha);

// Baseline JPEG of the picture's colour (alpha dropped), quality 1 to 100,
// through stb_image_write; the same bytes on every run.
std::string jpgImage(const Picture& picture, int quality);

// The picture at half its width and height (at least 1), box filtered as the
// mip levels of ddsImage.
Picture halved(const Picture& picture);

enum class DdsFormat { argb, dxt1, dxt5 };
// levels 1 writes the picture alone; more add halved levels (box filtered)
// down to at most 1 x 1.
std::string ddsImage(const Picture& picture, DdsFormat format, uint32_t levels = 1);

}  // namespace resgen
