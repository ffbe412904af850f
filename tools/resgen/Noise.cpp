/*
 * Computes repeating noise from a hash of integer lattice points, with no stored state. Lattice
 * indices are wrapped to the period before they are hashed, which makes opposite edges of a
 * picture agree. gradientNoise blends the four corners of a cell and fractalNoise sums it over
 * octaves. cellularNoise finds the closest scattered points, from which strokes and stones shape
 * their features, using bits of the returned id for angle, presence and size.
 */
#include "tools/resgen/Noise.h"

#include "tools/resgen/Painting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace resgen {

namespace {

int wrap(int32_t i, int period) {
    // The remainder keeps the sign of i: -1 with period 8 gives -1, which becomes 7.
    const int32_t m = i % period;
    return m < 0 ? m + period : m;
}

// Sixteen gradient directions round the circle.
constexpr float kGradients[16][2] = {
    {1.0f, 0.0f},       {0.9239f, 0.3827f},  {0.7071f, 0.7071f},  {0.3827f, 0.9239f},
    {0.0f, 1.0f},       {-0.3827f, 0.9239f}, {-0.7071f, 0.7071f}, {-0.9239f, 0.3827f},
    {-1.0f, 0.0f},      {-0.9239f, -0.3827f}, {-0.7071f, -0.7071f}, {-0.3827f, -0.9239f},
    {0.0f, -1.0f},      {0.3827f, -0.9239f}, {0.7071f, -0.7071f}, {0.9239f, -0.3827f},
};

// Runs from 0 to 1 with zero slope and curvature at both ends, so neighbouring cells join without
// visible creases.
float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float cornerDot(int32_t x, int32_t y, float fx, float fy, uint32_t seed) {
    // The top four bits give 0..15, exactly the range of the table.
    const float* g = kGradients[latticeHash(x, y, seed) >> 28];
    return g[0] * fx + g[1] * fy;
}

}  // namespace

uint32_t latticeHash(int32_t x, int32_t y, uint32_t seed) {
    // Unsigned arithmetic makes overflow wrap and gives negative coordinates a defined value.
    // Changing a constant here changes every noise value built on it.
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0x9E3779B9u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    return h ^ (h >> 16);
}

float latticeUnit(int32_t x, int32_t y, uint32_t seed) {
    // The 24 bits that remain fit a float exactly, so the largest result stays below 1; all 32
    // bits could round up to it.
    return static_cast<float>(latticeHash(x, y, seed) >> 8) / 16777216.0f;
}

float gradientNoise(float u, float v, int cellsU, int cellsV, uint32_t seed) {
    const float x = u * static_cast<float>(cellsU), y = v * static_cast<float>(cellsV);
    const float x0 = std::floor(x), y0 = std::floor(y);
    const float fx = x - x0, fy = y - y0;
    const int ix = wrap(static_cast<int32_t>(x0), cellsU), iy = wrap(static_cast<int32_t>(y0), cellsV);
    // The far corner of the last cell is lattice point 0 again: with 4 cells, ix = 3 gives jx = 0.
    const int jx = (ix + 1) % cellsU, jy = (iy + 1) % cellsV;
    const float a = cornerDot(ix, iy, fx, fy, seed), b = cornerDot(jx, iy, fx - 1.0f, fy, seed);
    const float c = cornerDot(ix, jy, fx, fy - 1.0f, seed), d = cornerDot(jx, jy, fx - 1.0f, fy - 1.0f, seed);
    const float sx = fade(fx), sy = fade(fy);
    const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
    // The sum's extreme is about 0.7: scaled to about -1..1.
    return 1.4f * (top + (bottom - top) * sy);
}

float fractalNoise(float u, float v, int cellsU, int cellsV, int octaves, float gain, uint32_t seed) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int octave = 0; octave < octaves; ++octave) {
        // Doubling keeps a whole number of cells per picture, so each octave tiles too. The
        // changed seed keeps octaves from sharing gradients at common lattice points. At least one
        // octave is needed, or total stays 0.
        sum += amplitude * gradientNoise(u, v, cellsU << octave, cellsV << octave,
                                         seed + 0x632BE5ABu * static_cast<uint32_t>(octave));
        total += amplitude;
        amplitude *= gain;
    }
    // Octaves seldom peak together: a little more than the mean amplitude.
    return sum / (total * 0.75f);
}

CellSample cellularNoise(float u, float v, int cells, float jitter, uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const auto cx = static_cast<int32_t>(std::floor(x)), cy = static_cast<int32_t>(std::floor(y));
    CellSample out{1e9f, 1e9f, 0.0f, 0.0f, 0};
    for (int32_t j = cy - 1; j <= cy + 1; ++j) {
        for (int32_t i = cx - 1; i <= cx + 1; ++i) {
            // The hash takes the wrapped cell, but the position below uses the unwrapped i and j,
            // so a point across the picture's edge is measured where its repeat lies.
            const int wi = wrap(i, cells), wj = wrap(j, cells);
            const float px = static_cast<float>(i) + 0.5f + jitter * (latticeUnit(wi, wj, seed) - 0.5f);
            // A different seed keeps the y shift independent of the x shift.
            const float py = static_cast<float>(j) + 0.5f + jitter * (latticeUnit(wi, wj, seed ^ 0x5BD1E995u) - 0.5f);
            const float dx = px - x, dy = py - y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance < out.nearest) {
                out.second = out.nearest;
                out.nearest = distance;
                out.dx = dx;
                out.dy = dy;
                out.id = latticeHash(wi, wj, seed + 1u);
            } else if (distance < out.second) {
                out.second = distance;
            }
        }
    }
    return out;
}

float strokes(float u, float v, int cells, float length, uint32_t seed, uint32_t* id) {
    const CellSample c = cellularNoise(u, v, cells, 1.0f, seed);
    // Half a turn covers all directions, since a stroke looks the same from both ends.
    const float angle = static_cast<float>(c.id & 0xFFFF) / 65536.0f * std::numbers::pi_v<float>;
    const float ca = std::cos(angle), sa = std::sin(angle);
    // Dividing by length stretches the shape: at length 3 it fades out 0.9 cell widths along and
    // 0.3 across.
    const float along = (c.dx * ca + c.dy * sa) / length, across = -c.dx * sa + c.dy * ca;
    if (id != nullptr) *id = c.id;
    return 1.0f - smoothstep(0.08f, 0.3f, std::sqrt(along * along + across * across));
}

Stone stones(float u, float v, int cells, float size, float coverage, uint32_t seed) {
    const CellSample c = cellularNoise(u, v, cells, 0.8f, seed);
    // Coverage 0.25 keeps the top bytes 0..63; 0 keeps none and 1 keeps all. The radius uses other
    // bits, so size does not depend on presence.
    const float present = static_cast<float>(c.id >> 24) / 256.0f < coverage ? 1.0f : 0.0f;
    const float radius = size * (0.6f + 0.4f * static_cast<float>((c.id >> 8) & 0xFF) / 255.0f);
    const float cover = present * (1.0f - smoothstep(radius * 0.8f, radius, c.nearest));
    // The dome's slope at the texel: away from the centre, which lies at (dx, dy).
    const float nx = -c.dx / radius, ny = -c.dy / radius;
    // The centre gets 0.55, the upper left rim 1.3 clamped to 1, and the lower right rim -0.2.
    const float light = std::clamp(0.55f - 0.75f * (nx + ny) * 0.7071f, -0.35f, 1.0f);
    return {cover, light, c.id};
}

}  // namespace resgen
