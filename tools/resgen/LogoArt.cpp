// The painted backgrounds of the two maker-logo screens, which the logo
// layouts (sample-data/Resource/MenuData/MakerLogo) name in their picture
// records: the first maker's navy field with fine gold rays from the middle,
// the second's deep teal with soft bands of light. Both darken towards the
// corners, and a fine grain keeps their gradients from banding.
#include "tools/resgen/LayoutWriter.h"

#include "tools/resgen/Noise.h"
#include "tools/resgen/Painting.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace resgen {

namespace {

// Distance from the middle of the screen, 1 at the corners; (x, y) the
// texel's share of the width and height.
float fromMiddle(float x, float y) {
    const float dx = (x - 0.5f) * 2.0f * (4.0f / 3.0f), dy = (y - 0.5f) * 2.0f;
    return std::sqrt(dx * dx + dy * dy) / std::sqrt(1.0f + 16.0f / 9.0f);
}

Colour ktlBackdrop(float x, float y) {
    const float r = fromMiddle(x, y);
    Colour c = mix({0.09f, 0.16f, 0.30f}, {0.02f, 0.04f, 0.09f}, smoothstep(0.0f, 1.0f, r));
    // Thin gold rays round the middle, fading out towards the edges.
    const float angle = std::atan2((y - 0.5f) * 3.0f, (x - 0.5f) * 4.0f) / (2.0f * std::numbers::pi_v<float>) * 48.0f;
    const float ray = 1.0f - smoothstep(0.0f, 0.06f, std::fabs(angle - std::round(angle)));
    c = mix(c, {0.91f, 0.75f, 0.25f}, 0.12f * ray * smoothstep(0.15f, 0.35f, r) * (1.0f - smoothstep(0.6f, 1.0f, r)));
    return scaled(c, 0.97f + 0.05f * gradientNoise(x, y, 256, 701));
}

Colour pelmorBackdrop(float x, float y) {
    const float r = fromMiddle(x, y);
    Colour c = mix({0.05f, 0.20f, 0.22f}, {0.01f, 0.05f, 0.07f}, smoothstep(0.0f, 1.0f, r));
    // Soft diagonal bands of light drifting across.
    const float band = fractalNoise(x * 0.6f + y * 0.4f, 0.5f, 3, 1, 3, 0.5f, 711);
    c = mix(c, {0.20f, 0.55f, 0.52f}, 0.12f * smoothstep(0.0f, 0.8f, band) * (1.0f - r));
    return scaled(c, 0.97f + 0.05f * gradientNoise(x, y, 256, 712));
}

}  // namespace

Picture layoutPicture(const std::string& name, uint32_t width, uint32_t height) {
    if (name == "ktl-backdrop") return paintPicture(width, height, ktlBackdrop);
    if (name == "pelmor-backdrop") return paintPicture(width, height, pelmorBackdrop);
    throw std::runtime_error("no picture named " + name);
}

}  // namespace resgen
