// Colours as floats and pictures painted from a colour function of the
// texture coordinates, shared by the painted textures of the battlefield,
// its map objects and the maker logos.
#pragma once

#include "tools/resgen/ImageWriter.h"

#include <cstdint>
#include <functional>

namespace resgen {

struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour mix(const Colour& a, const Colour& b, float t);
Colour scaled(const Colour& c, float s);
// 0 below edge0, 1 above edge1, a smooth S between.
float smoothstep(float edge0, float edge1, float x);
// 0xFFRRGGBB, channels clamped to 0..1.
uint32_t opaqueWord(const Colour& c);

// width x height texels, each colourAt(u, v) at its centre (u, v in 0..1).
Picture paintPicture(uint32_t width, uint32_t height, const std::function<Colour(float u, float v)>& colourAt);

}  // namespace resgen
