#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace resgen {

namespace {

// A soft white flake on opaque black, the colour the snow keys out.
Picture snowFlakePicture() {
    constexpr uint32_t size = 32;
    Picture picture{size, size, {}};
    picture.argb.resize(size * size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / size - 0.5f;
            const float v = (static_cast<float>(y) + 0.5f) / size - 0.5f;
            const float d = std::hypot(u, v) / 0.5f;
            const float light = std::clamp(1.f - d * d, 0.f, 1.f);
            const auto grey = static_cast<uint32_t>(light * 255.f);
            picture.argb[y * size + x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
    return picture;
}

}  // namespace

void generateWeatherTextures(const GeneratorContext&, ResourceOutput& output) {
    // The snow reads its texture only as a loose file.
    output.loose("Resource/effect/weather/snow.dds", ddsImage(snowFlakePicture(), DdsFormat::argb));
}

}  // namespace resgen
