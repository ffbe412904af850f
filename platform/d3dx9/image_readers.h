// The per-kind readers behind readImageInfo and decodeImage (image_data.h).
// Each takes the whole file; decode = false reads the header only.
#pragma once

#include "image_data.h"

namespace platform::d3dx {

bool readDds(std::span<const uint8_t> file, Image& image, bool decode);
bool readBmp(std::span<const uint8_t> file, Image& image, bool decode);
// PNG, JPG and TGA, through stb_image.
bool readStbImage(std::span<const uint8_t> file, Image& image, bool decode);

}  // namespace platform::d3dx
