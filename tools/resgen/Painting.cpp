/*
 * Mixes float colours and fills a picture by calling a colour function once per texel, row by row,
 * packing each result into an opaque word.
 */
#include "tools/resgen/Painting.h"

#include <algorithm>

namespace resgen {

// t is not clamped: values outside 0..1 run past a or b.
Colour mix(const Colour& a, const Colour& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour scaled(const Colour& c, float s) { return {c.r * s, c.g * s, c.b * s}; }

float smoothstep(float edge0, float edge1, float x) {
    // The edges must differ, as their distance is the divisor.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

uint32_t opaqueWord(const Colour& c) {
    return 0xFF000000u | channelByte(c.r) << 16 | channelByte(c.g) << 8 | channelByte(c.b);
}

Picture paintPicture(uint32_t width, uint32_t height, const std::function<Colour(float u, float v)>& colourAt) {
    Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    for (uint32_t y = 0; y < height; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
        for (uint32_t x = 0; x < width; ++x) {
            // Half a texel is added to sample centres: width 4 gives 0.125, 0.375, 0.625, 0.875.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            picture.argb[static_cast<size_t>(y) * width + x] = opaqueWord(colourAt(u, v));
        }
    }
    return picture;
}

}  // namespace resgen
