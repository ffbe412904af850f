#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"

#include <cmath>
#include <cstdint>
#include <random>

namespace resgen {

namespace {

// The water's starting wave heights: grey 128 is the surface at rest, with
// drops of either sign strewn over it. The pattern wraps at its edges, as
// the wave textures do, so no seam starts a wave of its own.
Picture wavePicture() {
    constexpr uint32_t size = 256;
    constexpr int kDrops = 48;
    struct Drop {
        float x, y, radius, height;
    };
    std::mt19937 engine(20261217);
    const auto real = [&engine] { return static_cast<float>(engine() >> 8) / 16777216.0f; };
    Drop drops[kDrops];
    for (Drop& drop : drops)
        drop = {real() * size, real() * size, 4.0f + real() * 10.0f, (real() < 0.5f ? -1.0f : 1.0f) * (0.05f + real() * 0.1f)};
    Picture picture{size, size, {}};
    picture.argb.resize(size * size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            float h = 0.5f;
            for (const Drop& drop : drops) {
                // The nearest copy of the drop on the wrapped plane.
                const float half = size / 2.0f;
                const float dx = std::fabs(std::fmod(static_cast<float>(x) - drop.x + 1.5f * size, size) - half);
                const float dy = std::fabs(std::fmod(static_cast<float>(y) - drop.y + 1.5f * size, size) - half);
                const float d2 = (dx * dx + dy * dy) / (drop.radius * drop.radius);
                h += drop.height * std::exp(-d2);
            }
            const auto grey = channelByte(h);
            picture.argb[y * size + x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
    }
    return picture;
}

}  // namespace

void generateWaterTextures(const GeneratorContext&, ResourceOutput& output) {
    output.packed(1, "Resource\\effect\\WaterPlaneTex\\wave.bmp", bmpImage(wavePicture(), false));
}

}  // namespace resgen
