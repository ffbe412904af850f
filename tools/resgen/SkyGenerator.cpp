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
// band round the eye takes v 0.04 to 0.63 and goes once round in u, so its
// puffs run on over u = 1 into u = 0; the cloud cards take the two halves of
// v 0.67 to 1, and their puffs end inside them.
Picture cloudPicture() {
    constexpr uint32_t size = 256;
    struct Puff {
        float x, y, radius;
        bool wraps;  // across u = 1 into u = 0
    };
    std::vector<Puff> puffs;
    uint32_t seed = 0x2545F491u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    // A band puff may stand anywhere round; a card puff keeps its radius
    // (its extent in u) from the card's sides.
    auto scatter = [&](int count, bool band, float u0, float u1, float v0, float v1, float r0, float r1) {
        for (int i = 0; i < count; ++i) {
            const float radius = r0 + (r1 - r0) * next();
            const float margin = band ? 0.f : radius;
            const float u = u0 + margin + (u1 - u0 - 2 * margin) * next();
            puffs.push_back({u, v0 + radius + (v1 - v0 - 2 * radius) * next(), radius, band});
        }
    };
    scatter(16, true, 0.0f, 1.0f, 0.30f, 0.63f, 0.03f, 0.08f);  // low clouds of the band, near the horizon
    scatter(6, true, 0.0f, 1.0f, 0.04f, 0.30f, 0.04f, 0.09f);   // high ones
    scatter(5, false, 0.52f, 0.99f, 0.67f, 1.0f, 0.05f, 0.10f);  // the cards' two halves
    scatter(5, false, 0.003f, 0.51f, 0.67f, 1.0f, 0.05f, 0.10f);
    Picture picture{size, size, {}};
    picture.argb.resize(size * size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / size;
            const float v = (static_cast<float>(y) + 0.5f) / size;
            float density = 0.f, shade = 0.f;
            for (const Puff& puff : puffs) {
                float du = std::fabs(u - puff.x);
                if (puff.wraps) du = std::fmin(du, 1.f - du);
                const float d = std::hypot(du, (v - puff.y) * 1.6f) / puff.radius;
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
