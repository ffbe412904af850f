// The map textures of the battlefield, painted from octaves of tileable
// gradient noise (patches of colour, soil showing through) and cellular noise
// (grass blades, flowers, grains, pebbles, leaves, cracks) at three scales: the
// patches that the battle camera sees, the clumps nearer by and the grain at
// the feet. Every picture tiles, so that neighbouring blocks of a kind meet
// without a seam, and its largest features are soft, so that the repeat from
// block to block does not show.
#include "tools/resgen/MapTextures.h"

#include "tools/resgen/Generators.h"
#include "tools/resgen/Noise.h"
#include "tools/resgen/Painting.h"
#include "tools/resgen/SampleBattlefield.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <future>
#include <iterator>
#include <thread>
#include <tuple>
#include <utility>

namespace resgen {

// Bare rock of the steep slopes: grey stone in slabs with cracks between,
// grain and lichen.
Colour rockTexel(float u, float v) {
    const float patch = fractalNoise(u, v, 4, 5, 0.55f, 171);
    const float strata = fractalNoise(u, v, 2, 12, 3, 0.5f, 172);
    Colour c = mix({0.36f, 0.35f, 0.33f}, {0.57f, 0.55f, 0.51f}, 0.5f + 0.35f * patch + 0.15f * strata);
    c = scaled(c, 0.9f + 0.14f * fractalNoise(u, v, 64, 3, 0.6f, 173));
    // The cracks follow warped lines, not straight cell edges.
    const float wu = u + 0.04f * fractalNoise(u, v, 6, 3, 0.5f, 174), wv = v + 0.04f * fractalNoise(u, v, 6, 3, 0.5f, 175);
    const CellSample slab = cellularNoise(wu, wv, 6, 1.0f, 176);
    c = scaled(c, 0.95f + 0.1f * static_cast<float>(slab.id & 0xFF) / 255.0f);
    const float crack = 1.0f - smoothstep(0.0f, 0.03f, slab.second - slab.nearest);
    const CellSample fine = cellularNoise(wu, wv, 18, 1.0f, 177);
    const float fineCrack = (1.0f - smoothstep(0.0f, 0.04f, fine.second - fine.nearest)) *
                            smoothstep(0.0f, 0.3f, fractalNoise(u, v, 8, 2, 0.5f, 178));
    const float ridge = 1.0f - std::fabs(fractalNoise(u, v, 5, 4, 0.55f, 181));
    c = scaled(c, (1.0f - 0.35f * crack - 0.2f * fineCrack) * (0.85f + 0.2f * ridge * ridge));
    const float lichen = smoothstep(0.3f, 0.6f, fractalNoise(u, v, 16, 3, 0.5f, 179)) *
                         smoothstep(-0.2f, 0.4f, gradientNoise(u, v, 128, 180));
    return mix(c, {0.56f, 0.56f, 0.32f}, 0.45f * lichen * (1.0f - crack));
}

namespace {

// ---------------------------------------------------------------- the kinds

Colour fromId(uint32_t id, const Colour& a, const Colour& b) {
    return mix(a, b, static_cast<float>(id & 0xFF) / 255.0f);
}

const Colour kSoil{0.29f, 0.23f, 0.15f};

// A lawn of short grass: darker and yellower patches, clumps, blades and a
// little soil between them.
Colour grass(float u, float v) {
    const float patch = fractalNoise(u, v, 4, 3, 0.5f, 101);
    const float clump = fractalNoise(u, v, 24, 3, 0.55f, 102);
    const float grain = gradientNoise(u, v, 256, 103);
    Colour c = mix({0.23f, 0.37f, 0.10f}, {0.40f, 0.58f, 0.19f}, 0.5f + 0.45f * clump);
    c = mix(c, {0.52f, 0.58f, 0.23f}, 0.4f * smoothstep(0.1f, 0.8f, patch));
    c = mix(c, {0.17f, 0.34f, 0.13f}, 0.35f * smoothstep(0.1f, 0.8f, -patch));
    const float blade = std::max(strokes(u, v, 150, 2.2f, 104), 0.7f * strokes(u, v, 210, 2.0f, 105));
    c = scaled(c, 0.84f + 0.3f * blade + 0.06f * grain);
    const float bare = smoothstep(0.45f, 0.75f, -clump) * (1.0f - blade);
    return mix(c, kSoil, 0.5f * bare);
}

// Grass with flowers in drifts: white, yellow, violet and red dots.
Colour meadow(float u, float v) {
    Colour c = grass(u, v);
    c = mix(c, {0.42f, 0.55f, 0.20f}, 0.2f);
    const float drift = smoothstep(-0.1f, 0.6f, fractalNoise(u, v, 6, 3, 0.5f, 111));
    const CellSample f = cellularNoise(u, v, 170, 0.9f, 112);
    const bool flower = static_cast<float>(f.id & 0xFF) / 255.0f < 0.55f * drift;
    if (!flower) return c;
    static const Colour kPetals[] = {{0.93f, 0.92f, 0.86f}, {0.95f, 0.82f, 0.22f}, {0.62f, 0.45f, 0.78f},
                                     {0.85f, 0.30f, 0.25f}, {0.95f, 0.92f, 0.60f}};
    const Colour petal = kPetals[(f.id >> 8) % std::size(kPetals)];
    const float dot = 1.0f - smoothstep(0.18f, 0.34f, f.nearest);
    return mix(c, petal, dot);
}

// Summer-dry grass: straw and faded green, with bare earth in the dips.
Colour dryGrass(float u, float v) {
    const float patch = fractalNoise(u, v, 4, 3, 0.5f, 121);
    const float clump = fractalNoise(u, v, 20, 3, 0.55f, 122);
    Colour c = mix({0.47f, 0.40f, 0.22f}, {0.66f, 0.58f, 0.34f}, 0.5f + 0.45f * clump);
    c = mix(c, {0.40f, 0.44f, 0.22f}, 0.4f * smoothstep(0.0f, 0.8f, patch));
    const float blade = std::max(strokes(u, v, 140, 2.6f, 123), 0.7f * strokes(u, v, 200, 2.2f, 124));
    c = scaled(c, 0.82f + 0.3f * blade + 0.05f * gradientNoise(u, v, 256, 125));
    const float bare = smoothstep(0.3f, 0.7f, -clump) * (1.0f - blade);
    return mix(c, {0.45f, 0.36f, 0.24f}, 0.6f * bare);
}

// Trodden earth beside the roads and between the houses: packed soil,
// grains, small stones and tufts of worn grass.
Colour earth(float u, float v) {
    const float patch = fractalNoise(u, v, 5, 4, 0.5f, 131);
    const float grain = fractalNoise(u, v, 128, 2, 0.5f, 132);
    Colour c = mix({0.35f, 0.27f, 0.18f}, {0.49f, 0.39f, 0.27f}, 0.5f + 0.4f * patch);
    c = scaled(c, 0.93f + 0.1f * grain);
    const float tuft = smoothstep(0.05f, 0.45f, fractalNoise(u, v, 10, 4, 0.6f, 133));
    const float blade = std::max(strokes(u, v, 160, 2.0f, 134), 0.8f * strokes(u, v, 230, 2.0f, 136));
    c = mix(c, scaled({0.30f, 0.38f, 0.16f}, 0.75f + 0.45f * blade), tuft * (0.45f + 0.5f * blade));
    const Stone s = stones(u, v, 90, 0.3f, 0.3f, 135);
    const Colour stone = scaled(fromId(s.id, {0.38f, 0.33f, 0.27f}, {0.50f, 0.44f, 0.36f}), 0.7f + 0.35f * s.light);
    return mix(c, stone, s.cover);
}

// Sand and gravel of the river's banks: pale sand, darker where damp,
// pebbles of several greys and browns in beds.
Colour gravel(float u, float v) {
    const float patch = fractalNoise(u, v, 4, 4, 0.5f, 141);
    Colour c = mix({0.48f, 0.44f, 0.30f}, {0.60f, 0.55f, 0.38f}, 0.5f + 0.4f * fractalNoise(u, v, 32, 2, 0.5f, 142));
    c = mix(c, {0.38f, 0.34f, 0.23f}, 0.45f * smoothstep(0.2f, 0.7f, patch));
    c = scaled(c, 0.94f + 0.08f * gradientNoise(u, v, 256, 143));
    const float bed = smoothstep(-0.3f, 0.3f, fractalNoise(u, v, 8, 3, 0.5f, 144));
    for (const auto& [cells, size, seed] : {std::tuple{40, 0.4f, 145u}, {96, 0.38f, 146u}, {170, 0.34f, 147u}}) {
        const Stone s = stones(u, v, cells, size, (cells == 40 ? 0.05f : 0.15f) + 0.5f * bed, seed);
        const Colour stone = scaled(fromId(s.id, {0.42f, 0.40f, 0.34f}, {0.58f, 0.52f, 0.40f}), 0.65f + 0.45f * s.light);
        c = mix(c, stone, s.cover);
    }
    return c;
}

// Leaf litter and moss under the trees: dark mossy ground strewn with
// brown and ochre leaves, a twig here and there.
Colour woodland(float u, float v) {
    const float patch = fractalNoise(u, v, 5, 3, 0.5f, 151);
    Colour c = mix({0.15f, 0.21f, 0.09f}, {0.27f, 0.32f, 0.14f}, 0.5f + 0.45f * fractalNoise(u, v, 28, 3, 0.55f, 152));
    c = mix(c, {0.34f, 0.42f, 0.15f}, 0.45f * smoothstep(0.3f, 0.8f, patch));
    const float litter = smoothstep(-0.5f, 0.3f, -patch);
    for (const auto& [cells, seed] : {std::pair{70, 153u}, {110, 154u}}) {
        uint32_t id = 0;
        const float leaf = strokes(u, v, cells, 1.5f, seed, &id);
        if (static_cast<float>(id >> 24) / 256.0f >= 0.45f * litter) continue;
        static const Colour kLeaves[] = {{0.30f, 0.21f, 0.11f}, {0.40f, 0.30f, 0.14f}, {0.33f, 0.18f, 0.09f},
                                         {0.28f, 0.27f, 0.13f}};
        const Colour colour = scaled(kLeaves[(id >> 8) % std::size(kLeaves)], 0.85f + 0.3f * leaf);
        c = mix(c, colour, smoothstep(0.1f, 0.5f, leaf));
    }
    uint32_t twigId = 0;
    const float twig = strokes(u, v, 24, 9.0f, 155, &twigId);
    if ((twigId >> 28) < 1) c = mix(c, {0.20f, 0.16f, 0.11f}, 0.85f * smoothstep(0.6f, 0.9f, twig));
    return scaled(c, 0.92f + 0.08f * gradientNoise(u, v, 256, 156));
}

// Wet mud under the water line: dark soil, sheen where water stands and
// puddles that catch the sky.
Colour mud(float u, float v) {
    const float patch = fractalNoise(u, v, 4, 4, 0.5f, 161);
    const float wet = fractalNoise(u, v, 7, 4, 0.5f, 162);
    Colour c = mix({0.21f, 0.17f, 0.12f}, {0.35f, 0.29f, 0.20f}, 0.5f + 0.4f * patch);
    c = scaled(c, 0.9f + 0.12f * fractalNoise(u, v, 96, 2, 0.5f, 163) + 0.08f * gradientNoise(u, v, 256, 166));
    c = mix(c, {0.15f, 0.13f, 0.10f}, 0.55f * smoothstep(-0.1f, 0.45f, wet));
    const float puddle = smoothstep(0.42f, 0.54f, wet);
    const Colour water = mix({0.14f, 0.14f, 0.13f}, {0.24f, 0.26f, 0.27f}, 0.5f + 0.5f * gradientNoise(u, v, 12, 164));
    c = mix(c, water, 0.9f * puddle);
    const Stone s = stones(u, v, 110, 0.28f, 0.12f * (1.0f - puddle), 165);
    return mix(c, scaled({0.30f, 0.27f, 0.22f}, 0.7f + 0.3f * s.light), s.cover);
}

// ---------------------------------------------------------------- the road

// A worn dirt track, u along it and v across: two wheel ruts, a strip of
// grass between them, packed earth and grass verges with a ragged edge.
Colour road(float u, float v) {
    const float streak = fractalNoise(u, v, 2, 16, 3, 0.5f, 186);
    const float ragged = 0.05f * fractalNoise(u, v, 4, 2, 3, 0.5f, 187);
    Colour c = mix({0.44f, 0.37f, 0.26f}, {0.56f, 0.49f, 0.36f}, 0.5f + 0.35f * streak);
    c = scaled(c, 0.94f + 0.08f * fractalNoise(u, v, 32, 32, 2, 0.5f, 183));
    for (const float rut : {0.3f, 0.7f}) {
        const float d = std::fabs(v - rut + 0.3f * ragged);
        c = scaled(c, 1.0f - 0.22f * (1.0f - smoothstep(0.03f, 0.09f, d)));
    }
    const float middle = 1.0f - smoothstep(0.04f, 0.1f, std::fabs(v - 0.5f + ragged));
    const float tufts = smoothstep(-0.2f, 0.4f, fractalNoise(u, v, 3, 4, 3, 0.6f, 184));
    c = mix(c, {0.34f, 0.42f, 0.18f}, 0.6f * middle * tufts);
    const float edge = std::min(v, 1.0f - v) + ragged;
    const float verge = 1.0f - smoothstep(0.08f, 0.16f, edge);
    return mix(c, mix({0.28f, 0.40f, 0.14f}, {0.38f, 0.48f, 0.18f}, 0.5f + 0.5f * streak), verge);
}

struct MapTexture {
    const char* name;
    Colour (*texel)(float u, float v);
};
// In catalogue order, as SampleFieldTexture names them.
constexpr MapTexture kMapTextures[] = {
    {"grass.dds", grass},     {"earth.dds", earth}, {"gravel.dds", gravel},     {"woodland.dds", woodland},
    {"meadow.dds", meadow},   {"drygrass.dds", dryGrass}, {"mud.dds", mud},     {"rock.dds", rockTexel},
};
static_assert(std::size(kMapTextures) == kGroundKinds);

// The untextured blocks' ground: the height picks the row (low ground brown
// earth, rising through grass to pale high ground).
Colour groundTexel(float, float v) {
    const float t = std::clamp(v / 0.9f, 0.0f, 1.0f);
    return {0.45f - 0.15f * t + 0.3f * t * t, 0.35f + 0.3f * t, 0.20f + 0.1f * t};
}

std::string mipmapped(const Picture& picture) { return ddsImage(picture, DdsFormat::dxt1, 32); }

// A picture at full size, a half and a quarter, each with its mip chain.
std::array<std::string, 3> threeSizes(const Picture& picture) {
    const Picture half = halved(picture);
    return {mipmapped(picture), mipmapped(half), mipmapped(halved(half))};
}

// job(0), job(1), ... job(count - 1) on a few threads (the machine that
// builds is shared); each job writes its own results.
template <class Job>
void onFewThreads(size_t count, const Job& job) {
    constexpr unsigned kThreads = 4;
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (size_t i = next++; i < count; i = next++) job(i);
        });
    for (std::thread& thread : threads) thread.join();
}

}  // namespace

const std::vector<MapTexturePicture>& mapTexturePictures() {
    static const std::vector<MapTexturePicture> pictures = [] {
        // Each picture on a thread of its own: they depend on nothing else.
        std::vector<std::future<Picture>> painting;
        for (const MapTexture& texture : kMapTextures)
            painting.push_back(std::async(std::launch::async, [&texture] {
                return paintPicture(kMapTextureSize, kMapTextureSize, texture.texel);
            }));
        std::vector<MapTexturePicture> out;
        for (size_t i = 0; i < painting.size(); ++i) out.push_back({kMapTextures[i].name, painting[i].get()});
        return out;
    }();
    return pictures;
}

const Picture& roadPicture() {
    static const Picture picture = paintPicture(256, 128, road);
    return picture;
}

std::string landscapeGroundName(uint32_t bx, uint32_t bz) {
    return "ground_" + std::to_string(bx) + "_" + std::to_string(bz) + ".dds";
}

const std::vector<std::pair<std::string, std::string>>& mapTextureFiles() {
    static const std::vector<std::pair<std::string, std::string>> files = [] {
        // The catalogue's names in index order: the kinds, then the blocks.
        std::vector<std::string> names;
        for (const MapTexturePicture& texture : mapTexturePictures()) names.push_back(texture.name);
        for (uint32_t bx = 0; bx < kLandscapeBlocks; ++bx) {
            for (uint32_t bz = 0; bz < kLandscapeBlocks; ++bz) names.push_back(landscapeGroundName(bx, bz));
        }
        const SampleGround ground(sampleBattlefield());
        std::vector<std::array<std::string, 3>> sizes(names.size());
        onFewThreads(names.size(), [&](size_t i) {
            if (i < kGroundKinds) {
                sizes[i] = threeSizes(mapTexturePictures()[i].picture);
                return;
            }
            const auto block = static_cast<uint32_t>(i - kGroundKinds);
            sizes[i] = threeSizes(landscapeGroundPicture(ground, block / kLandscapeBlocks, block % kLandscapeBlocks));
        });
        std::vector<std::pair<std::string, std::string>> out;
        std::string catalog = "# Block textures of the sample battlefield, in index order.\n";
        const std::string directory = "Resource\\field\\maptex\\";
        for (size_t i = 0; i < names.size(); ++i) {
            catalog += names[i] + "\n";
            out.emplace_back(directory + names[i], std::move(sizes[i][0]));
            out.emplace_back(directory + "M_" + names[i], std::move(sizes[i][1]));
            out.emplace_back(directory + "L_" + names[i], std::move(sizes[i][2]));
        }
        out.emplace_back(directory + "catalog.txt", dataText(catalog, true));
        out.emplace_back("Resource\\field\\maptex_01ibm.bmp", bmpImage(paintPicture(64, 64, groundTexel), false));
        out.emplace_back("Resource\\field\\road\\road.dds", mipmapped(roadPicture()));
        return out;
    }();
    return files;
}

void generateMapTextures(const GeneratorContext&, ResourceOutput& output) {
    for (const auto& [name, bytes] : mapTextureFiles()) output.packed(1, name, bytes);
}

}  // namespace resgen
