#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace resgen {

namespace {

// Soft white puffs on a clear ground (alpha is the cloud's density), grey
// towards their lower edges so that they stand out from a pale sky too. The
// band round the eye takes v 0.04 to 0.63, the cloud cards the two halves of
// v 0.67 to 1: each part gets puffs of its own.
Picture cloudPicture() {
    constexpr uint32_t size = 256;
    struct Puff {
        float x, y, radius;
    };
    std::vector<Puff> puffs;
    uint32_t seed = 0x2545F491u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto scatter = [&](int count, float u0, float u1, float v0, float v1, float r0, float r1) {
        for (int i = 0; i < count; ++i) {
            const float radius = r0 + (r1 - r0) * next();
            puffs.push_back({u0 + (u1 - u0) * next(), v0 + radius + (v1 - v0 - 2 * radius) * next(), radius});
        }
    };
    scatter(16, 0.0f, 1.0f, 0.30f, 0.63f, 0.03f, 0.08f);  // low clouds of the band, near the horizon
    scatter(6, 0.0f, 1.0f, 0.04f, 0.30f, 0.04f, 0.09f);   // high ones
    scatter(5, 0.52f, 0.99f, 0.67f, 1.0f, 0.05f, 0.10f);  // the cards' two halves
    scatter(5, 0.003f, 0.51f, 0.67f, 1.0f, 0.05f, 0.10f);
    Picture picture{size, size, {}};
    picture.argb.resize(size * size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / size;
            const float v = (static_cast<float>(y) + 0.5f) / size;
            float density = 0.f, shade = 0.f;
            for (const Puff& puff : puffs) {
                const float d = std::hypot(u - puff.x, (v - puff.y) * 1.6f) / puff.radius;
                if (d >= 1.f) continue;
                const float w = (1.f - d * d) * (1.f - d * d);
                density += w;
                shade += w * std::clamp((v - puff.y) / puff.radius, 0.f, 1.f);
            }
            const float a = std::fmin(density * 1.4f, 1.f);
            const float g = density > 0.f ? shade / density : 0.f;  // 0 at the top, 1 at the lower edge
            const auto alpha = static_cast<uint32_t>(a * 255.f);
            const auto grey = static_cast<uint32_t>(255.f - 70.f * g);
            picture.argb[y * size + x] = alpha << 24 | grey << 16 | grey << 8 | std::min(grey + 20u, 255u);
        }
    }
    return picture;
}

}  // namespace

void generateSkyTextures(const GeneratorContext&, ResourceOutput& output) {
    output.packed(3, "Resource\\SkyObject\\cloud.dds", ddsImage(cloudPicture(), DdsFormat::argb));
}

}  // namespace resgen
