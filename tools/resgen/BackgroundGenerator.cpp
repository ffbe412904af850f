// The windows' background pictures "Resource\Scene\CutPicture\BP0nn.jpg":
// 1024 x 768 scenes painted from a fixed seed, so the same bytes every run.
#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace resgen {

namespace {

constexpr uint32_t kWidth = 1024, kHeight = 768;

struct Colour {
    float r, g, b;
};

Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

uint32_t argb(Colour c) {
    return 0xFF000000u | channelByte(c.r) << 16 | channelByte(c.g) << 8 | channelByte(c.b);
}

// The main window's: a night sky over a lit horizon and the grid of a
// tactical map running to it, darkened towards the corners.
Picture mainWindowBackground() {
    const Colour skyTop{0.027f, 0.055f, 0.10f}, skyLow{0.09f, 0.17f, 0.28f}, ground{0.035f, 0.06f, 0.09f};
    const Colour glow{0.95f, 0.62f, 0.22f}, grid{0.30f, 0.48f, 0.70f};
    const float horizon = 500.0f;
    std::mt19937 noise(8);
    std::uniform_real_distribution<float> grain(-0.006f, 0.006f);
    Picture p{kWidth, kHeight, {}};
    p.argb.reserve(kWidth * kHeight);
    for (uint32_t y = 0; y < kHeight; ++y)
        for (uint32_t x = 0; x < kWidth; ++x) {
            const float fy = static_cast<float>(y), fx = static_cast<float>(x);
            Colour c;
            if (fy < horizon) {
                c = mix(skyTop, skyLow, std::pow(fy / horizon, 1.6f));
            } else {
                // Perspective grid: lines converge on the horizon's centre,
                // each about three pixels wide wherever it runs.
                const float depth = (fy - horizon) + 1.0f;
                const float z = 9000.0f / depth;  // distance along the ground
                const float wx = (fx - kWidth / 2.0f) * z / 900.0f;
                const float fade = std::clamp(depth / 200.0f, 0.0f, 1.0f);
                const float across = std::abs(std::remainder(wx, 10.0f)) / (1.4f * z / 900.0f);
                const float along = std::abs(std::remainder(z, 12.0f)) / (1.4f * z * z / 9000.0f);
                const float line = std::max(0.0f, 1.0f - std::min(across, along));
                c = mix(ground, grid, 0.6f * std::min(1.0f, line * 1.5f) * fade);
            }
            // The glow of the horizon, widest at the centre, added as light.
            const float dy = (fy - horizon) / 70.0f, dx = (fx - kWidth / 2.0f) / 560.0f;
            const float light = 0.30f * std::exp(-dy * dy - dx * dx);
            c = {c.r + glow.r * light, c.g + glow.g * light, c.b + glow.b * light};
            // Vignette.
            const float vx = fx / kWidth - 0.5f, vy = fy / kHeight - 0.5f;
            const float dark = 1.0f - 0.55f * (vx * vx + vy * vy) * 2.0f;
            const float g = grain(noise);
            p.argb.push_back(argb({c.r * dark + g, c.g * dark + g, c.b * dark + g}));
        }
    return p;
}

}  // namespace

void generateBackgrounds(const GeneratorContext&, ResourceOutput& output) {
    output.packed(0, "Resource\\Scene\\CutPicture\\BP008.jpg", jpgImage(mainWindowBackground(), 92));
}

}  // namespace resgen
