// Tileable noise for the painted pictures: gradient noise on an integer
// lattice that wraps with a period, its octave sums and cellular distances.
// Coordinates u, v run over [0, 1) across a picture, and every function
// repeats with period 1 in both, so that a picture tiles without a seam. All
// of it is fixed by the seed: the same values on every run.
#pragma once

#include <cstdint>

namespace resgen {

// A well-mixed hash of a lattice point and a seed.
uint32_t latticeHash(int32_t x, int32_t y, uint32_t seed);
// The same as a number in [0, 1).
float latticeUnit(int32_t x, int32_t y, uint32_t seed);

// Gradient noise at (u, v) with cellsU lattice cells across the picture and
// cellsV down it, about -1..1 (0 at every lattice point).
float gradientNoise(float u, float v, int cellsU, int cellsV, uint32_t seed);
inline float gradientNoise(float u, float v, int cells, uint32_t seed) { return gradientNoise(u, v, cells, cells, seed); }

// Octaves of gradient noise: the first with cells lattice cells across, each
// next one twice as fine and gain times as strong; scaled back to about -1..1.
float fractalNoise(float u, float v, int cellsU, int cellsV, int octaves, float gain, uint32_t seed);
inline float fractalNoise(float u, float v, int cells, int octaves, float gain, uint32_t seed) {
    return fractalNoise(u, v, cells, cells, octaves, gain, seed);
}

// The nearest two of one jittered point per cell (cells across the picture):
// their distances in cell widths, the nearest point's offset from (u, v) in
// cell widths, and a hash that names the nearest point's cell.
struct CellSample {
    float nearest, second;
    float dx, dy;
    uint32_t id;
};
// jitter 0 puts each point at its cell's centre, 1 anywhere in the cell.
CellSample cellularNoise(float u, float v, int cells, float jitter, uint32_t seed);

// ---------------------------------------------------------------- features

// Blades or leaves seen from above: one stroke in each of cells x cells
// cells, turned by its cell's hash, length times as long as it is wide;
// 1 on the stroke's middle line, 0 beside it. id, when given, names the
// stroke.
float strokes(float u, float v, int cells, float length, uint32_t seed, uint32_t* id = nullptr);

// Round stones in cells x cells cells, where coverage (0..1) lets them lie:
// the stone's share of the texel, its light from a sun to the upper left
// (-0.35 on the shadow side to 1 on the lit one) and a hash naming it.
struct Stone {
    float cover, light;
    uint32_t id;
};
Stone stones(float u, float v, int cells, float size, float coverage, uint32_t seed);

}  // namespace resgen
