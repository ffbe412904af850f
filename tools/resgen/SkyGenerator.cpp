#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"

#include <cmath>
#include <cstdint>

namespace resgen {

namespace {

// A few soft white puffs on a clear ground: alpha is the cloud's density.
Picture cloudPicture() {
    constexpr uint32_t size = 128;
    struct Puff {
        float x, y, radius;
    };
    const Puff puffs[] = {{0.30f, 0.70f, 0.22f}, {0.55f, 0.62f, 0.26f}, {0.78f, 0.74f, 0.18f},
                          {0.20f, 0.30f, 0.15f}, {0.45f, 0.25f, 0.20f}, {0.70f, 0.30f, 0.16f}};
    Picture picture{size, size, {}};
    picture.argb.resize(size * size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / size;
            const float v = (static_cast<float>(y) + 0.5f) / size;
            float density = 0.f;
            for (const Puff& puff : puffs) {
                const float d = std::hypot(u - puff.x, v - puff.y) / puff.radius;
                if (d < 1.f) density += (1.f - d * d) * (1.f - d * d);
            }
            const auto alpha = static_cast<uint32_t>(std::fmin(density, 1.f) * 255.f);
            const auto grey = static_cast<uint32_t>(235.f + 20.f * std::fmin(density, 1.f));
            picture.argb[y * size + x] = alpha << 24 | grey << 16 | grey << 8 | 255u;
        }
    }
    return picture;
}

}  // namespace

void generateSkyTextures(const GeneratorContext&, ResourceOutput& output) {
    output.packed(3, "Resource\\SkyObject\\cloud.dds", ddsImage(cloudPicture(), DdsFormat::argb));
}

}  // namespace resgen
