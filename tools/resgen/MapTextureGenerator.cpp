#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/SampleBattlefield.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace resgen {

namespace {

struct Colour {
    float r, g, b;
};

// A picture of side size from a colour function of (u, v) in [0, 1).
Picture paint(uint32_t size, const std::function<Colour(float, float)>& colourAt) {
    Picture picture{size, size, {}};
    picture.argb.resize(static_cast<std::size_t>(size) * size);
    for (uint32_t y = 0; y < size; ++y) {
        for (uint32_t x = 0; x < size; ++x) {
            const Colour c = colourAt((static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                      (static_cast<float>(y) + 0.5f) / static_cast<float>(size));
            auto channel = [](float value) { return static_cast<uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); };
            picture.argb[y * size + x] = 0xFF000000u | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
        }
    }
    return picture;
}

// A soft mottle in -1..1, the same at every picture size.
float mottle(float u, float v) {
    return 0.5f * std::sin(u * 37.0f + 3.0f * std::sin(v * 11.0f)) * std::cos(v * 29.0f + 2.0f * std::cos(u * 7.0f)) +
           0.5f * std::sin((u + v) * 61.0f);
}

// The block textures, in the order of the catalogue (SampleFieldTexture).
// The river's blocks hold its bed and its banks: brown earth, which the
// water covers where it lies under the water line.
struct MapTexture {
    const char* name;
    Colour base;
};
constexpr MapTexture kMapTextures[] = {
    {"grass.bmp", {0.36f, 0.58f, 0.22f}},
    {"town.bmp", {0.62f, 0.55f, 0.45f}},
    {"river.bmp", {0.42f, 0.37f, 0.25f}},
    {"wood.bmp", {0.16f, 0.36f, 0.14f}},
};
static_assert(std::size(kMapTextures) == kWoodTexture + 1);

Colour mapTexel(const MapTexture& texture, float u, float v) {
    const float shade = 1.0f + 0.12f * mottle(u, v);
    return {texture.base.r * shade, texture.base.g * shade, texture.base.b * shade};
}

// The untextured blocks' ground: the height picks the row (low ground brown
// earth, rising through grass to pale high ground).
Colour groundTexel(float, float v) {
    const float t = std::clamp(v / 0.9f, 0.0f, 1.0f);
    return {0.45f - 0.15f * t + 0.3f * t * t, 0.35f + 0.3f * t, 0.20f + 0.1f * t};
}

// A packed dirt road with darker verges at both edges (v across, u along).
Colour roadTexel(float u, float v) {
    const float edge = std::min(v, 1.0f - v);
    const float verge = edge < 0.12f ? 0.75f : 1.0f;
    const float shade = verge * (1.0f + 0.08f * mottle(u, v));
    return {0.55f * shade, 0.48f * shade, 0.36f * shade};
}

}  // namespace

void generateMapTextures(const GeneratorContext&, ResourceOutput& output) {
    std::string catalog = "# Block textures of the sample battlefield, in index order.\n";
    for (const MapTexture& texture : kMapTextures) {
        catalog += std::string(texture.name) + "\n";
        auto texel = [&](float u, float v) { return mapTexel(texture, u, v); };
        const std::string directory = "Resource\\field\\maptex\\";
        output.packed(1, directory + texture.name, bmpImage(paint(128, texel), false));
        output.packed(1, directory + "M_" + texture.name, bmpImage(paint(64, texel), false));
        output.packed(1, directory + "L_" + texture.name, bmpImage(paint(32, texel), false));
    }
    output.packed(1, "Resource\\field\\maptex\\catalog.txt", dataText(catalog, true));
    output.packed(1, "Resource\\field\\maptex_01ibm.bmp", bmpImage(paint(64, groundTexel), false));
    output.packed(1, "Resource\\field\\road\\road.dds", ddsImage(paint(64, roadTexel), DdsFormat::argb, 7));
}

}  // namespace resgen
