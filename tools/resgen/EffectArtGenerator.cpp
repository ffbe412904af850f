// The effect art of the effect resource store: every texture set as A8R8G8B8
// DDS pictures with real alpha, the CSV animation tables and the four bullet
// models, all below "Resource\effect\", "Resource\Battle2D\" and
// "Resource\bullet\". Pictures are painted procedurally from fixed seeds.
//
// Rules the pictures keep:
// - exact opaque black is the store's colour key, so no painted pixel is
//   opaque black (transparent pixels are 0 altogether);
// - flip-books are 256 px for 16 cells and 512 px for 64, singles 64-128 px,
//   with soft shapes that still read at a quarter of the size;
// - particles are radially symmetric, since some effects lay their pictures
//   on transposed.
#include "tools/resgen/Generators.h"
#include "tools/resgen/ImageWriter.h"
#include "tools/resgen/ModelWriter.h"
#include "tools/resgen/Modeller.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

namespace resgen {

namespace {

constexpr int kArtPack = 3;
constexpr float kPi = std::numbers::pi_v<float>;

// ---------------------------------------------------------------- painting

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// A cell painter: x and y from -1 to 1 across the cell (y down), t from 0 to
// 1 over the frames of a flip-book (0 for a single picture).
using Painter = std::function<Rgba(float x, float y, float t)>;

uint32_t hash(int32_t x, int32_t y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

float lattice(int32_t x, int32_t y, uint32_t seed) { return static_cast<float>(hash(x, y, seed) & 0xFFFF) / 65535.f; }

// Smooth value noise, 0..1.
float noise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    const float sx = (x - fx) * (x - fx) * (3 - 2 * (x - fx)), sy = (y - fy) * (y - fy) * (3 - 2 * (y - fy));
    const float top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * sx;
    const float bottom = lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * sx;
    return top + (bottom - top) * sy;
}

// Four octaves of noise, 0..1, features about 1 / scale across.
float fbm(float x, float y, float scale, uint32_t seed) {
    float sum = 0, weight = 0.5f, total = 0;
    for (int octave = 0; octave < 4; ++octave) {
        sum += weight * noise(x * scale, y * scale, seed + static_cast<uint32_t>(octave) * 101u);
        total += weight;
        weight *= 0.5f;
        scale *= 2.f;
    }
    return sum / total;
}

float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
float smooth(float edge0, float edge1, float v) {
    const float t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
float radius(float x, float y) { return std::sqrt(x * x + y * y); }

// White through yellow and orange to deep red as heat falls from 1 to 0.
Rgba fireColour(float heat) {
    heat = clamp01(heat);
    return {clamp01(0.35f + heat * 1.6f), clamp01(heat * 1.5f - 0.15f), clamp01(heat * 2.2f - 1.3f), 1.f};
}

Rgba withAlpha(Rgba c, float a) {
    c.a = clamp01(a);
    return c;
}

// A picture of columns x rows cells, cell i painted at t = i / (cells - 1)
// of the flip-book it belongs to, which spans frames first..first+cells of total.
Picture sheet(uint32_t width, uint32_t height, int columns, int rows, int first, int total, const Painter& paint) {
    Picture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    const uint32_t cellWidth = width / static_cast<uint32_t>(columns), cellHeight = height / static_cast<uint32_t>(rows);
    for (uint32_t py = 0; py < height; ++py) {
        for (uint32_t px = 0; px < width; ++px) {
            const uint32_t cx = px / cellWidth, cy = py / cellHeight;
            const int index = first + static_cast<int>(cy) * columns + static_cast<int>(cx);
            const float t = total > 1 ? static_cast<float>(index) / static_cast<float>(total - 1) : 0.f;
            const float x = ((static_cast<float>(px - cx * cellWidth) + 0.5f) / static_cast<float>(cellWidth)) * 2 - 1;
            const float y = ((static_cast<float>(py - cy * cellHeight) + 0.5f) / static_cast<float>(cellHeight)) * 2 - 1;
            const Rgba c = paint(x, y, t);
            const uint32_t a = channelByte(c.a);
            uint32_t word = a << 24 | channelByte(c.r) << 16 | channelByte(c.g) << 8 | channelByte(c.b);
            if (a == 0) word = 0;
            // Opaque black would be keyed out: lift it off the key.
            if (word == 0xFF000000u) word = 0xFF000001u;
            picture.argb[static_cast<size_t>(py) * width + px] = word;
        }
    }
    return picture;
}

Picture single(uint32_t size, const Painter& paint) { return sheet(size, size, 1, 1, 0, 1, paint); }
// A square flip-book of cells (16 or 64) that is part `part` of `parts`
// sheets showing one animation.
Picture flipBook(int cells, const Painter& paint, int part = 0, int parts = 1) {
    const int side = static_cast<int>(std::lround(std::sqrt(static_cast<float>(cells))));
    const uint32_t size = cells >= 64 ? 512 : 256;
    return sheet(size, size, side, side, part * cells, parts * cells, paint);
}

// ---------------------------------------------------------------- the looks

// A hot-cored flash with ragged rays, fading and widening over t.
Painter flash(uint32_t seed, int rays, Rgba tint = {1, 1, 1, 1}) {
    return [=](float x, float y, float t) {
        const float d = radius(x, y);
        const float angle = std::atan2(y, x);
        const float ray = std::pow(std::fabs(std::cos(angle * static_cast<float>(rays) * 0.5f)), 6.f) *
                          (0.6f + 0.4f * noise(angle * 3 + 10, t * 4, seed));
        const float spread = 0.25f + 0.5f * t;
        const float core = std::exp(-d * d / (0.05f + 0.1f * t));
        const float glow = std::exp(-d / spread) * (0.35f + ray * 0.9f) * smooth(1.f, 0.7f, d);
        const float heat = clamp01(core + glow * 0.6f) * (1.f - 0.7f * t);
        Rgba c = fireColour(heat + 0.15f);
        c.r *= tint.r, c.g *= tint.g, c.b *= tint.b;
        return withAlpha(c, (core + glow) * (1.f - t * t));
    };
}

// An explosion: a fireball that swells fast, burns out from its edge
// inwards, breaks up into ragged tongues and turns to dark smoke that thins.
Painter explosion(uint32_t seed, float smokeShade = 0.25f) {
    return [=](float x, float y, float t) {
        const float d = radius(x, y);
        const float swell = 0.55f + 0.42f * (1.f - (1.f - t) * (1.f - t) * (1.f - t));
        const float n = fbm(x * 0.9f + 3, y * 0.9f + 7 + t * 0.5f, 2.5f, seed);
        const float edge = swell * (0.8f + 0.4f * n);
        const float body = smooth(edge, edge * 0.55f, d);
        const float heat = clamp01((1.f - d / edge) * 1.7f + (n - 0.5f) * 0.9f) * (1.f - smooth(0.25f, 0.8f, t));
        const float holes = t < 0.35f ? 1.f : smooth(0.f, 0.2f, n - (t - 0.35f) * 0.75f);
        const float density = body * holes * (1.f - 0.7f * smooth(0.55f, 1.f, t));
        const float burning = clamp01(heat * 2.f);
        const Rgba fire = fireColour(heat * 1.15f + 0.1f);
        const float shade = smokeShade + 0.3f * n - 0.1f * y;
        const Rgba c{fire.r * burning + shade * (1 - burning), fire.g * burning + shade * (1 - burning),
                     fire.b * burning + shade * 0.95f * (1 - burning), 1};
        return withAlpha(c, density * (0.8f + 0.2f * burning));
    };
}

// Turbulent smoke: a soft puff that grows and thins; grey sets its shade.
Painter smoke(uint32_t seed, float grey) {
    return [=](float x, float y, float t) {
        const float d = radius(x, y);
        const float r = 0.65f + 0.3f * t;
        const float billow = fbm(x * 1.2f + 5, y * 1.2f - t, 2.2f, seed);
        const float density = smooth(r * (0.8f + 0.5f * billow), r * 0.3f, d) * (0.5f + 0.7f * billow);
        const float light = grey * (0.8f + 0.35f * (0.5f - y * 0.5f)) * (0.85f + 0.3f * billow);
        return Rgba{clamp01(light), clamp01(light), clamp01(light * 1.02f), clamp01(density * (1.f - t * 0.85f))};
    };
}

// A round particle: a soft dot with a hot centre, the same from every side.
Painter particle(Rgba colour, float size = 0.6f) {
    return [=](float x, float y, float t) {
        const float d = radius(x, y) / size;
        const float glow = std::exp(-d * d * 3.f) * smooth(1.3f, 0.9f, d);
        const float core = std::exp(-d * d * 18.f);
        return Rgba{clamp01(colour.r * glow + core), clamp01(colour.g * glow + core), clamp01(colour.b * glow + core),
                    clamp01((glow + core) * (1.f - 0.6f * t))};
    };
}

// A spark streak along x: a bright thin line with a glowing head, fading to
// its tail; a four-pointed star in the middle of the cell when star is set.
Painter streak(Rgba colour, float width, bool star = false) {
    return [=](float x, float y, float t) {
        const float along = star ? std::exp(-x * x * 2.f) : smooth(-1.f, 0.6f, x) * smooth(1.f, 0.75f, x);
        float light = std::exp(-y * y / (width * width)) * along;
        if (star) light = std::max(light, std::exp(-x * x / (width * width)) * std::exp(-y * y * 2.f));
        const float core = light * light;
        return Rgba{clamp01(colour.r * light + core), clamp01(colour.g * light + core),
                    clamp01(colour.b * light + core), clamp01(light * (1.f - 0.5f * t))};
    };
}

// A ring: a glowing band round the centre at distance r.
Painter ring(Rgba colour, float r, float width, uint32_t seed) {
    return [=](float x, float y, float t) {
        const float d = radius(x, y);
        const float flicker = 0.75f + 0.25f * noise(std::atan2(y, x) * 4 + 8, 0.5f, seed);
        const float band = std::exp(-(d - r) * (d - r) / (width * width)) * flicker;
        return Rgba{clamp01(colour.r * band + band * band * 0.5f), clamp01(colour.g * band + band * band * 0.5f),
                    clamp01(colour.b * band + band * band * 0.5f), clamp01(band * (1.f - 0.5f * t))};
    };
}

// A water ring: a soft bright band at half the radius on a field that is
// fully transparent away from it.
Painter softRing() {
    return [](float x, float y, float) {
        const float off = std::fabs(radius(x, y) - 0.7f) / 0.2f;
        const float band = off < 1 ? 0.5f + 0.5f * std::cos(off * 3.14159265f) : 0.f;
        return Rgba{1, 1, 1, band};
    };
}

// A strip for a ring's band: bright across the middle of v, streaky along u.
Painter ringStrip(Rgba colour, uint32_t seed) {
    return [=](float x, float y, float t) {
        const float band = std::exp(-y * y * 6.f) * (0.6f + 0.4f * fbm(x * 3 + 2, 0.3f, 2.f, seed));
        const float edge = std::exp(-(std::fabs(y) - 0.55f) * (std::fabs(y) - 0.55f) * 90.f) * 0.5f;
        const float light = clamp01(band + edge);
        return Rgba{clamp01(colour.r * light + light * light * 0.4f), clamp01(colour.g * light + light * light * 0.4f),
                    clamp01(colour.b * light + light * light * 0.4f), clamp01(light * (1.f - 0.4f * t))};
    };
}

// A jet of flame along -y (from the bottom up the cell), narrowing to its tip.
Painter jet(Rgba tint, uint32_t seed) {
    return [=](float x, float y, float t) {
        const float along = (1.f - y) * 0.5f;  // 0 at the nozzle (bottom), 1 at the tip
        const float width = 0.55f * (1.f - along * 0.8f);
        const float flicker = 0.7f + 0.3f * fbm(x * 2, y * 3 - t * 4, 2.f, seed);
        const float body = std::exp(-x * x / (width * width)) * smooth(1.f, 0.8f, along) * smooth(-1.f, -0.85f, -y) *
                           flicker;
        const Rgba c = fireColour(body * (1.2f - along));
        return Rgba{c.r * tint.r, c.g * tint.g, c.b * tint.b, clamp01(body)};
    };
}

// A slash: a crescent of light across the cell that sweeps and fades.
Painter slash(Rgba colour) {
    return [=](float x, float y, float t) {
        const float bend = y - (x * x * 0.6f - 0.3f);
        const float sweep = smooth(-1.1f + t * 2.4f, -0.9f + t * 2.4f, x) * smooth(t * 2.4f - 0.2f, t * 2.4f - 1.2f, x);
        const float light = std::exp(-bend * bend * 40.f) * (1.f - std::fabs(x) * 0.4f) * (0.3f + 0.7f * sweep);
        return Rgba{clamp01(colour.r * light + light * light), clamp01(colour.g * light + light * light),
                    clamp01(colour.b * light + light * light), clamp01(light * (1.f - t * 0.6f))};
    };
}

// Crackling energy: branching filaments round a glowing centre.
Painter energy(Rgba colour, uint32_t seed) {
    return [=](float x, float y, float t) {
        const float d = radius(x, y);
        const float n = fbm(x * 1.5f + t * 2, y * 1.5f, 2.5f, seed);
        const float filament = std::exp(-std::pow((n - 0.5f) * 14.f, 2.f)) * smooth(0.95f, 0.4f, d);
        const float glow = std::exp(-d * d * 5.f) * 0.6f;
        const float light = clamp01(filament + glow) * (1.f - t * 0.7f);
        return Rgba{clamp01(colour.r * light + filament * 0.5f), clamp01(colour.g * light + filament * 0.5f),
                    clamp01(colour.b * light + filament * 0.5f), light};
    };
}

// Ground dust: a low brown puff.
Painter dust(Rgba colour, uint32_t seed) {
    return [=](float x, float y, float t) {
        const float billow = fbm(x + 11, y * 1.4f + 3, 2.5f, seed);
        const float d = radius(x, y * 1.2f);
        const float density = smooth(0.95f, 0.25f, d + (0.5f - billow) * 0.6f) * (0.4f + 0.6f * billow);
        const float shade = 0.75f + 0.4f * billow - 0.2f * y;
        return Rgba{clamp01(colour.r * shade), clamp01(colour.g * shade), clamp01(colour.b * shade),
                    clamp01(density * (1.f - t * 0.7f))};
    };
}

// A clod of earth or rock: an irregular lump lit from the upper left.
Painter clod(Rgba colour, uint32_t seed) {
    return [=](float x, float y, float) {
        const float angle = std::atan2(y, x);
        const float outline = 0.6f + 0.25f * noise(std::cos(angle) * 1.5f + 4, std::sin(angle) * 1.5f + 4, seed);
        const float d = radius(x, y);
        const float inside = smooth(outline, outline - 0.08f, d);
        const float light = 0.6f + 0.5f * clamp01(-(x + y) * 0.6f + 0.3f) + 0.2f * fbm(x, y, 4.f, seed + 9);
        return Rgba{clamp01(colour.r * light), clamp01(colour.g * light), clamp01(colour.b * light), inside};
    };
}

// A glyph-like marker: a ring with a rune of strokes inside it.
Painter glyph(Rgba colour, uint32_t seed) {
    return [=](float x, float y, float t) {
        const float d = radius(x, y);
        float light = std::exp(-std::pow((d - 0.8f) / 0.06f, 2.f));
        for (int stroke = 0; stroke < 3; ++stroke) {
            const float angle = static_cast<float>(hash(stroke, 1, seed) % 628) / 100.f;
            const float distance = std::fabs(x * std::cos(angle) + y * std::sin(angle));
            light = std::max(light, std::exp(-distance * distance * 250.f) * smooth(0.7f, 0.6f, d));
        }
        light = std::max(light, std::exp(-d * d * 30.f));
        return Rgba{clamp01(colour.r * light + light * 0.3f), clamp01(colour.g * light + light * 0.3f),
                    clamp01(colour.b * light + light * 0.3f), clamp01(light * (1.f - 0.5f * t))};
    };
}

// Particles on a spiral (helix) round the cell's centre.
Painter spiral(Rgba colour, int turns) {
    return [=](float x, float y, float t) {
        float light = 0;
        for (int i = 0; i < 12; ++i) {
            const float s = static_cast<float>(i) / 12.f;
            const float angle = s * kPi * 2 * static_cast<float>(turns) + t * kPi;
            const float r = 0.15f + 0.65f * s;
            const float dx = x - r * std::cos(angle), dy = y - r * std::sin(angle);
            light = std::max(light, std::exp(-(dx * dx + dy * dy) * 220.f));
        }
        return Rgba{clamp01(colour.r * light + light * 0.4f), clamp01(colour.g * light + light * 0.4f),
                    clamp01(colour.b * light + light * 0.4f), clamp01(light)};
    };
}

const Rgba kOrange{1.f, 0.6f, 0.2f, 1}, kPink{1.f, 0.35f, 0.75f, 1}, kYellow{1.f, 0.85f, 0.25f, 1},
    kBlue{0.35f, 0.65f, 1.f, 1}, kGreen{0.4f, 1.f, 0.5f, 1}, kWhite{1, 1, 1, 1}, kCyan{0.4f, 1.f, 0.95f, 1},
    kRed{1.f, 0.3f, 0.25f, 1}, kPurple{0.7f, 0.45f, 1.f, 1};

// The ribbon atlas: four smoke ribbons side by side, at u 0, 0.25, 0.5 and
// 0.75, each the full height.
Picture ribbonAtlas() {
    const Painter ribbon = [](float x, float y, float) {
        const float u = (x + 1) * 2;  // 0..4 across the four columns
        const int column = std::min(static_cast<int>(u), 3);
        const float across = (u - static_cast<float>(column)) * 2 - 1;
        const float billow = fbm(across + static_cast<float>(column) * 7, y * 2, 2.f, 77u + static_cast<uint32_t>(column));
        const float density = smooth(0.95f, 0.3f, std::fabs(across) + (0.5f - billow) * 0.4f) * (0.5f + 0.5f * billow);
        const float grey = 0.45f + 0.12f * static_cast<float>(column) + 0.2f * billow;
        return Rgba{grey, grey, grey, clamp01(density * 0.85f)};
    };
    return single(256, ribbon);
}

// The 2D map's bullet markers, eight side by side in eighths of u: dot,
// tracer, shell, missile, beam pink, beam yellow, grenade, flash.
Picture battle2dMarkers() {
    const Painter marker = [](float x, float y, float) {
        const float u = (x + 1) * 4;  // 0..8
        const int slot = std::min(static_cast<int>(u), 7);
        const float lx = (u - static_cast<float>(slot)) * 2 - 1;
        static const Painter looks[8] = {particle(kWhite, 0.5f), streak(kYellow, 0.25f), particle(kOrange, 0.7f),
                                  streak(kRed, 0.35f),     streak(kPink, 0.3f),    streak(kYellow, 0.3f),
                                  particle(kGreen, 0.6f),  flash(slot, 4)};
        return looks[slot](lx, y, 0);
    };
    return sheet(256, 32, 1, 1, 0, 1, marker);
}

// ---------------------------------------------------------------- the sets

struct ArtEntry {
    std::string name;
    Picture picture;
};

std::vector<ArtEntry> pictures() {
    const std::string fx = "Resource\\effect\\";
    std::vector<ArtEntry> art;
    auto add = [&](const std::string& name, Picture picture) { art.push_back({name, std::move(picture)}); };
    auto numbered = [](const std::string& folder, const std::string& stem, int index) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.dds", index);
        return folder + stem + name;
    };
    // Two 16-cell sheets of one 32-frame animation.
    auto pair = [&](const std::string& folder, const std::string& stem, int first, const Painter& paint) {
        add(numbered(folder, stem, first), flipBook(16, paint, 0, 2));
        add(numbered(folder, stem, first + 1), flipBook(16, paint, 1, 2));
    };

    const std::string fire = fx + "fire\\";
    add(numbered(fire, "fire", 0), single(128, streak(kOrange, 0.35f)));  // muzzle strip
    add(numbered(fire, "fire", 1), single(128, flash(11, 6)));             // muzzle front
    add(numbered(fire, "fire", 2), single(64, particle(kOrange, 0.5f)));   // shell core
    add(numbered(fire, "fire", 3), single(64, particle(kYellow, 0.35f)));  // sparks
    add(numbered(fire, "fire", 4), single(64, streak(kYellow, 0.2f, true)));
    add(numbered(fire, "fire", 5), flipBook(16, flash(13, 8)));
    add(numbered(fire, "fire", 6), single(128, streak(kYellow, 0.18f)));  // tracer
    add(numbered(fire, "fire", 7), single(128, flash(17, 5)));
    add(numbered(fire, "fire", 8), flipBook(16, flash(19, 6)));
    add(numbered(fire, "fire", 9), flipBook(16, flash(23, 10, {1.f, 0.85f, 0.7f, 1})));

    const std::string beam = fx + "beam\\";
    add(numbered(beam, "beam", 0), single(128, jet(kWhite, 29)));  // missile flame
    add(numbered(beam, "beam", 1), single(128, streak(kPink, 0.3f, true)));
    add(numbered(beam, "beam", 2), single(128, streak(kYellow, 0.3f, true)));

    const std::string smokeFolder = fx + "smoke\\";
    add(numbered(smokeFolder, "smoke", 0), single(128, smoke(31, 0.7f)));  // soft puff
    add(numbered(smokeFolder, "smoke", 1), single(128, smoke(37, 0.55f)));
    add(numbered(smokeFolder, "smoke", 2), ribbonAtlas());
    add(numbered(smokeFolder, "smoke", 3), single(128, smoke(41, 0.4f)));
    add(numbered(smokeFolder, "smoke", 4), single(128, smoke(43, 0.85f)));
    add(numbered(smokeFolder, "smoke", 5), flipBook(16, smoke(47, 0.6f)));  // bazooka smoke

    const std::string unit = fx + "UnitEffect\\";
    add(numbered(unit + "move\\", "move", 0), single(128, jet(kBlue, 53)));
    add(numbered(unit + "move\\", "move", 1), single(128, jet(kCyan, 59)));
    add(numbered(unit + "move\\", "move", 2), single(128, spiral(kBlue, 2)));
    add(numbered(unit + "move\\", "move", 3), single(128, spiral(kCyan, 3)));
    for (int i = 0; i < 8; ++i) {
        const Painter look = i == 7 ? ringStrip(kRed, 61) : i >= 1 && i <= 3 ? particle(kRed, 0.4f + 0.1f * i)
                                                                             : flash(61 + i, 4 + i, kRed);
        add(numbered(unit + "attack\\", "attack", i), single(i == 7 ? 128 : 64, look));
    }
    add(numbered(unit + "avoid\\", "avoid", 0), single(128, ringStrip(kGreen, 67)));
    add(numbered(unit + "avoid\\", "avoid", 1), single(64, particle(kGreen)));
    add(numbered(unit + "avoid\\", "avoid", 2), single(128, ringStrip(kCyan, 71)));
    add(numbered(unit + "hit\\", "hit", 0), single(128, spiral(kOrange, 2)));
    add(numbered(unit + "hit\\", "hit", 1), single(128, spiral(kYellow, 3)));
    add(numbered(unit + "defense\\", "defense", 0), single(128, ringStrip(kBlue, 73)));

    const std::string hit = fx + "hit\\";
    const std::string saber = hit + "saber\\";
    pair(saber, "saber", 0, explosion(79));
    add(numbered(saber, "saber", 2), flipBook(16, energy(kPink, 83)));
    add(numbered(saber, "saber", 3), flipBook(16, flash(89, 7, kPink)));  // plasma
    add(numbered(saber, "saber", 4), flipBook(16, slash(kPink)));
    add(numbered(saber, "saber", 5), flipBook(16, energy(kYellow, 97)));
    add(numbered(saber, "saber", 6), flipBook(16, flash(101, 7, kYellow)));
    add(numbered(saber, "saber", 7), flipBook(16, slash(kYellow)));

    const std::string heat = hit + "heat\\";
    pair(heat, "heat", 0, explosion(103, 0.3f));
    add(numbered(heat, "heat", 2), flipBook(16, particle(kOrange)));
    add(numbered(heat, "heat", 3), flipBook(16, streak(kOrange, 0.2f, true)));
    add(numbered(heat, "heat", 4), single(128, streak(kRed, 0.3f)));  // main streak

    const std::string mcg = hit + "mcg\\";
    pair(mcg, "mcg", 0, flash(107, 6));
    add(numbered(mcg, "mcg", 2), flipBook(16, streak(kYellow, 0.15f, true)));

    const std::string bmrf = hit + "bmrf\\";
    add(numbered(bmrf, "bmrf", 0), flipBook(16, flash(109, 8, kPink)));
    add(numbered(bmrf, "bmrf", 1), flipBook(16, flash(113, 8, {1.f, 0.9f, 0.55f, 1})));
    add(numbered(bmrf, "bmrf", 2), flipBook(16, streak(kPink, 0.15f, true)));
    add(numbered(bmrf, "bmrf", 3), flipBook(16, streak(kYellow, 0.15f, true)));

    const std::string tsuba = hit + "tsubazeri\\";
    add(tsuba + "CR_00.dds", sheet(256, 256, 4, 1, 0, 4, energy(kCyan, 127)));
    add(tsuba + "CR_01.dds", sheet(256, 256, 4, 1, 0, 4, energy(kWhite, 131)));
    add(tsuba + "CR_02.dds", single(128, flash(137, 8)));
    add(tsuba + "CR_03.dds", single(128, flash(139, 12, kCyan)));
    add(tsuba + "CR_04.dds", flipBook(4, flash(149, 6)));
    add(tsuba + "CR_05.dds", flipBook(4, flash(151, 6, kCyan), 0, 2));
    add(tsuba + "CR_06.dds", flipBook(4, flash(151, 6, kCyan), 1, 2));
    add(tsuba + "CR_07.dds", sheet(256, 256, 2, 2, 0, 4, particle(kYellow, 0.35f)));

    pair(fx + "unitexp\\", "unitexp", 0, explosion(157));
    const std::string cannon = fx + "BulletTxAnm\\cannon\\";
    add(numbered(cannon, "cannon", 0), flipBook(16, flash(163, 5)));
    pair(cannon, "cannon", 1, explosion(167, 0.35f));

    add(fx + "waterRing.dds", single(128, softRing()));
    add("Resource\\Battle2D\\battle2d_bullet00.dds", battle2dMarkers());
    add("Resource\\Battle2D\\Explosion\\minibom00.dds", flipBook(64, explosion(173)));

    const std::string ground = hit + "ground\\";
    const Rgba concrete{0.62f, 0.6f, 0.56f, 1}, earth{0.45f, 0.33f, 0.22f, 1}, snow{0.92f, 0.95f, 1.f, 1},
        sand{0.85f, 0.72f, 0.5f, 1};
    add(numbered(ground + "cityarea\\", "cityarea", 0), flipBook(16, flash(179, 6)));
    add(numbered(ground + "cityarea\\", "cityarea", 1), single(128, jet(kWhite, 181)));
    add(numbered(ground + "cityarea\\", "cityarea", 2), single(128, dust(concrete, 191)));
    add(numbered(ground + "cityarea\\", "cityarea", 3), single(128, streak({0.8f, 0.75f, 0.65f, 1}, 0.3f)));
    add(numbered(ground + "soil\\", "soil", 0), single(128, streak(earth, 0.35f)));
    add(numbered(ground + "soil\\", "soil", 1), single(128, dust(earth, 193)));
    for (int i = 2; i <= 4; ++i) add(numbered(ground + "soil\\", "soil", i), single(64, clod(earth, 197u + i)));
    add(numbered(ground + "snowyfield\\", "snowyfield", 0), single(128, streak(snow, 0.35f)));
    add(numbered(ground + "snowyfield\\", "snowyfield", 1), single(128, dust(snow, 199)));
    for (int i = 2; i <= 3; ++i)
        add(numbered(ground + "snowyfield\\", "snowyfield", i), single(64, clod(snow, 211u + i)));
    for (int i = 0; i <= 2; ++i) add(numbered(ground + "desert\\", "desert", i), single(64, clod(sand, 223u + i)));
    add(numbered(ground + "desert\\", "desert", 3), single(128, streak(sand, 0.35f)));
    add(numbered(ground + "desert\\", "desert", 4), single(128, dust(sand, 227)));

    const std::string item = fx + "ItemFx\\";
    pair(item + "repair\\", "repair", 0, glyph(kGreen, 229));
    add(numbered(item + "kizuna\\", "kizuna", 0), flipBook(64, jet(kPink, 233)));
    add(numbered(item + "kizuna\\", "kizuna", 1), single(64, particle(kPink)));
    add(numbered(item + "kizuna\\", "kizuna", 2), single(64, particle(kWhite, 0.4f)));
    add(numbered(item + "boost\\", "boost", 0), single(128, ring(kOrange, 0.7f, 0.12f, 239)));
    add(numbered(item + "boost\\", "boost", 1), flipBook(16, glyph(kOrange, 241), 0, 2));
    add(numbered(item + "boost\\", "boost", 2), flipBook(16, glyph(kOrange, 241), 1, 2));
    add(numbered(item + "shingo\\", "shingo", 0), flipBook(16, glyph(kCyan, 251)));
    for (int i = 0; i < 3; ++i) add(numbered(item + "fukutu\\", "fukutu", i), single(64, particle(kPurple, 0.4f + 0.15f * i)));
    pair(item + "restore\\", "restore", 0, glyph(kBlue, 257));
    add(numbered(item + "otori\\", "otori", 0), single(128, glyph(kYellow, 263)));
    add(numbered(item + "flash\\", "flash", 0), single(128, flash(269, 8)));
    add(numbered(item + "flash\\", "flash", 1), single(128, ring(kWhite, 0.6f, 0.2f, 271)));
    add(numbered(item + "hawkeye\\", "hawkeye", 0), flipBook(64, glyph(kGreen, 277)));
    add(numbered(item + "snipe\\", "snipe", 0), single(128, glyph(kRed, 281)));
    add(item + "share\\share00.dds", sheet(256, 256, 8, 2, 0, 32, energy(kCyan, 283)));
    add(item + "share\\share01.dds", sheet(256, 256, 8, 2, 16, 32, energy(kCyan, 283)));
    return art;
}

// ---------------------------------------------------------------- the tables

// One table of frames shown duration seconds each; alpha stays 1 and fades
// to 0.1 over the last fadeFrames; frames before additiveUntil are additive,
// the rest alpha-blended.
struct TableSpec {
    std::string name;
    int frames;
    float duration;
    int fadeFrames;
    int additiveUntil;
    int repeatCell = 0;  // 0: frame i shows cell i + 1; else every frame shows this cell
};

std::string tableText(const TableSpec& spec) {
    std::string text;
    for (int i = 0; i < spec.frames; ++i) {
        const int fadeStart = spec.frames - spec.fadeFrames;
        const float alpha = i < fadeStart ? 1.f : 1.f - 0.9f * static_cast<float>(i - fadeStart + 1) / static_cast<float>(spec.fadeFrames);
        char line[96];
        std::snprintf(line, sizeof line, "%d,%.3f,%.2f,%s\n", spec.repeatCell != 0 ? spec.repeatCell : i + 1,
                      spec.duration, alpha, i < spec.additiveUntil ? "TRUE" : "FALSE");
        text += line;
    }
    return text;
}

std::vector<TableSpec> tables() {
    const std::string fx = "Resource\\effect\\";
    const std::string ground = fx + "hit\\ground\\", item = fx + "ItemFx\\";
    return {
        {fx + "hit\\saber\\explosion.csv", 32, 0.035f, 10, 12},
        {fx + "hit\\saber\\plasma.csv", 16, 0.03f, 5, 16},
        {fx + "hit\\saber\\hibana.csv", 16, 0.03f, 5, 16},
        {fx + "hit\\saber\\slash.csv", 16, 0.025f, 4, 16},
        {fx + "hit\\heat\\heat02.csv", 16, 0.04f, 6, 16},
        {fx + "hit\\heat\\heat03.csv", 16, 0.03f, 5, 16},
        {fx + "hit\\heat\\heat00.csv", 32, 0.035f, 10, 12},
        {fx + "hit\\heat\\heat04.csv", 6, 0.05f, 4, 6, 1},
        {fx + "hit\\mcg\\mcg02.csv", 16, 0.02f, 5, 16},
        {fx + "hit\\mcg\\mcg00.csv", 32, 0.02f, 8, 32},
        {fx + "hit\\bmrf\\bmrf00.csv", 16, 0.025f, 5, 16},
        {fx + "hit\\bmrf\\bmrf01.csv", 16, 0.025f, 5, 16},
        {fx + "hit\\tsubazeri\\tsubaFlashA.csv", 4, 0.04f, 3, 4, 1},
        {fx + "hit\\tsubazeri\\tsubaFlashB.csv", 8, 0.033f, 0, 8},
        {fx + "hit\\tsubazeri\\tsubaFlashC.csv", 4, 0.033f, 2, 4},
        {fx + "hit\\tsubazeri\\tsubaEnergy.csv", 4, 0.033f, 2, 4},
        {fx + "hit\\tsubazeri\\tsubaParticle.csv", 4, 0.05f, 2, 4},
        {fx + "fire\\muzzle_fire08.csv", 16, 0.015f, 5, 16},
        {fx + "fire\\muzzle_fire09.csv", 16, 0.015f, 5, 16},
        {fx + "smoke\\baz_graysmoke05.csv", 16, 0.08f, 8, 0},
        {fx + "smoke\\baz_whitesmoke05.csv", 16, 0.1f, 8, 0},
        {fx + "unitexp\\unitexp00.csv", 32, 0.05f, 12, 14},
        {fx + "unitexp\\unitexp01.csv", 32, 0.06f, 12, 12},
        {fx + "BulletTxAnm\\cannon\\cannon00.csv", 16, 0.02f, 5, 16},
        {fx + "BulletTxAnm\\cannon\\cannon01.csv", 32, 0.04f, 10, 12},
        {"Resource\\Battle2D\\Explosion\\battlemode2dExp.csv", 64, 0.02f, 16, 64},
        {ground + "cityarea\\cityarea00.csv", 16, 0.03f, 5, 16},
        {ground + "cityarea\\cityarea01.csv", 8, 0.06f, 6, 8, 1},
        {ground + "cityarea\\cityarea02.csv", 10, 0.1f, 8, 0, 1},
        {ground + "cityarea\\cityarea03.csv", 8, 0.05f, 6, 0, 1},
        {ground + "soil\\soil00.csv", 8, 0.05f, 6, 0, 1},
        {ground + "soil\\soil01.csv", 10, 0.1f, 8, 0, 1},
        {ground + "soil\\soil02.csv", 10, 0.08f, 4, 0, 1},
        {ground + "snowyfield\\snowyfield00.csv", 8, 0.05f, 6, 0, 1},
        {ground + "snowyfield\\snowyfield01.csv", 10, 0.1f, 8, 0, 1},
        {ground + "snowyfield\\snowyfield02.csv", 10, 0.08f, 4, 0, 1},
        {ground + "snowyfield\\snowyfield03.csv", 10, 0.08f, 4, 0, 1},
        {ground + "desert\\desert00.csv", 10, 0.08f, 4, 0, 1},
        {ground + "desert\\desert03.csv", 8, 0.05f, 6, 0, 1},
        {ground + "desert\\desert04.csv", 10, 0.1f, 8, 0, 1},
        {item + "repair\\repair_lines.csv", 32, 0.05f, 8, 32},
        {item + "kizuna\\kizuna_lines.csv", 64, 0.03f, 12, 64},
        {item + "boost\\boost_lines.csv", 32, 0.04f, 8, 32},
        {item + "boost\\boost_ring.csv", 10, 0.05f, 8, 10, 1},
        {item + "shingo\\shingo.csv", 16, 0.06f, 5, 16},
        {item + "restore\\restore.csv", 32, 0.05f, 8, 32},
        {item + "otori\\otori.csv", 10, 0.1f, 4, 10, 1},
        {item + "flash\\flash.csv", 2, 0.1f, 1, 2},
        {item + "hawkeye\\hawkeye.csv", 64, 0.03f, 12, 64},
        {item + "snipe\\snipeRight.csv", 10, 0.08f, 4, 10, 1},
        {item + "snipe\\snipeLeft.csv", 10, 0.08f, 4, 10, 1},
    };
}

// ---------------------------------------------------------------- bullet models

// A model script over its binary model, lit with its first material and
// textured with a small picture of its own; built along +z (the flight
// direction the bullets turn it onto).
using Files = std::vector<std::pair<std::string, std::string>>;

void bulletModel(Files& files, const std::string& stem, MeshBuilder mesh, const Painter& skin,
                 D3DXCOLOR diffuse) {
    const std::string folder = "Resource\\bullet\\";
    ModelFile model;
    ModelMaterial material;
    material.ambient = {diffuse.r * 0.4f, diffuse.g * 0.4f, diffuse.b * 0.4f, 1.f};
    material.diffuse = diffuse;
    material.specular = {0.6f, 0.6f, 0.6f, 1.f};
    material.power = 20.f;
    model.materials.push_back(material);
    model.root.name = stem;
    model.root.mesh = mesh.take();
    files.emplace_back(folder + stem + ".gdt", writeGdt(model));
    files.emplace_back(folder + stem + ".dds", ddsImage(single(64, skin), DdsFormat::argb));
    files.emplace_back(folder + stem + ".GDS", writeGds(stem + ".gdt", {{stem + ".dds", 0}}));
}

// A lathe about y turned to lie along +z.
MeshBuilder lengthwise(const std::vector<std::pair<float, float>>& profile, int segments) {
    MeshBuilder mesh;
    mesh.lathe(profile, segments, false);
    D3DXMATRIX turn;
    D3DXMatrixRotationX(&turn, kPi / 2);
    mesh.transform(turn);
    return mesh;
}

Painter metal(Rgba colour, float bands) {
    return [=](float x, float y, float) {
        const float stripe = 0.85f + 0.15f * std::cos(y * kPi * bands);
        const float grain = 0.9f + 0.1f * noise(x * 8, y * 2, 301);
        return Rgba{colour.r * stripe * grain, colour.g * stripe * grain, colour.b * stripe * grain, 1};
    };
}

void bulletModels(Files& files) {
    // The cartridge case: rim, body and neck, about 1.2 long.
    bulletModel(files, "G2TAMA37",
                lengthwise({{0, 0}, {0.26f, 0}, {0.26f, 0.06f}, {0.22f, 0.08f}, {0.22f, 0.85f}, {0.16f, 1.0f},
                            {0.15f, 1.2f}, {0, 1.2f}},
                           12),
                metal({0.85f, 0.65f, 0.3f, 1}, 2), {0.95f, 0.75f, 0.35f, 1});
    // The missile: a body with an ogive nose, four tail fins and a nozzle.
    MeshBuilder missile = lengthwise({{0, -0.2f}, {0.25f, -0.2f}, {0.35f, 0}, {0.4f, 0.2f}, {0.4f, 3.2f},
                                      {0.3f, 3.8f}, {0.12f, 4.2f}, {0, 4.3f}},
                                     12);
    for (int fin = 0; fin < 4; ++fin) {
        MeshBuilder plate;
        plate.box({0.35f, -0.03f, 0.2f}, {0.95f, 0.03f, 1.0f});
        D3DXMATRIX turn;
        D3DXMatrixRotationZ(&turn, static_cast<float>(fin) * kPi / 2 + kPi / 4);
        plate.transform(turn);
        missile.append(std::move(plate));
    }
    bulletModel(files, "missile01", std::move(missile), metal({0.8f, 0.82f, 0.78f, 1}, 6), {0.85f, 0.85f, 0.8f, 1});
    // The rocket shell: a fat warhead on a thin tail tube.
    bulletModel(files, "G2TAMA02",
                lengthwise({{0, 0}, {0.18f, 0}, {0.18f, 1.0f}, {0.45f, 1.3f}, {0.5f, 2.0f}, {0.3f, 2.6f},
                            {0, 2.8f}},
                           12),
                metal({0.45f, 0.5f, 0.35f, 1}, 3), {0.5f, 0.55f, 0.4f, 1});
    // The grenade: a round body with a fuse cap.
    bulletModel(files, "G2TAMA03",
                lengthwise({{0, -0.6f}, {0.35f, -0.5f}, {0.55f, -0.2f}, {0.6f, 0.1f}, {0.5f, 0.45f},
                            {0.25f, 0.6f}, {0.2f, 0.8f}, {0, 0.8f}},
                           12),
                metal({0.35f, 0.4f, 0.3f, 1}, 8), {0.4f, 0.45f, 0.35f, 1});
}

// ---------------------------------------------------------------- thruster flames

// A picture for a 24-bit BMP keyed on exact black: the colour is weighted by
// the opacity, what ends up black is the key, and nothing else is black.
Picture keyedOnBlack(const Picture& picture) {
    Picture keyed = picture;
    for (uint32_t& word : keyed.argb) {
        const uint32_t a = word >> 24;
        auto weighted = [&](int shift) { return ((word >> shift & 0xFF) * a + 127) / 255; };
        const uint32_t rgb = weighted(16) << 16 | weighted(8) << 8 | weighted(0);
        word = a < 8 || rgb == 0 ? 0xFF000000u : 0xFF000000u | rgb;
    }
    return keyed;
}

// The flame glow as the fans lay it on: the nozzle at the top centre
// (u 0.5, v 0), the rim along the bottom edge (v 1) from u 0 to u 1; bright
// at the nozzle and along the middle, dark toward the rim.
Painter flameGlow(Rgba colour) {
    return [=](float x, float y, float) {
        const float v = (y + 1) / 2;  // 0 at the top
        const float glow = (1 - smooth(0.f, 1.f, v) * 0.85f) * (1 - 0.6f * x * x);
        return Rgba{colour.r * glow, colour.g * glow, colour.b * glow, clamp01(glow)};
    };
}

// The fire sprite, the flame glow and the unused second glow.
void vernierArt(Files& files) {
    const std::string folder = "Resource/effect/vernier/";
    auto add = [&](const char* name, const Painter& paint) {
        files.emplace_back(folder + name, bmpImage(keyedOnBlack(single(64, paint)), false));
    };
    add("fire01.bmp", particle({1, 0.55f, 0.2f, 1}, 0.8f));
    add("vernier01.bmp", flameGlow({0.55f, 0.75f, 1, 1}));
    add("vernier02.bmp", flameGlow({1, 0.7f, 0.4f, 1}));
}

}  // namespace

std::vector<std::pair<std::string, std::string>> effectArtFiles() {
    Files files;
    for (ArtEntry& entry : pictures()) files.emplace_back(entry.name, ddsImage(entry.picture, DdsFormat::argb));
    for (const TableSpec& table : tables()) files.emplace_back(table.name, dataText(tableText(table), true));
    bulletModels(files);
    vernierArt(files);
    return files;
}

void generateEffectArt(const GeneratorContext&, ResourceOutput& output) {
    for (auto& [name, bytes] : effectArtFiles()) output.packed(kArtPack, name, std::move(bytes));
}

}  // namespace resgen
