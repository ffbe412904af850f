/*
 * Moves the water surface on the processor in three parts. The grid holds heights and velocities
 * that stamps disturb and steps spread and damp, the bob supplies one height offset for the whole
 * surface, and the fill turns both into vertices around a centre. Stepping and stamping change the
 * grid, while filling only reads it. Texture coordinates live in the vertex array itself and add
 * up from fill to fill, so they must be reset once before the first fill.
 */
#include "commonlib/3Denv/WaterRipples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace QZCommonLib {

void WaterRippleGrid::step(float seconds) {
    const float s = seconds >= kMaxStep ? kMaxStep : seconds;
    forces_.fill(0.f);
    constexpr float kDiagonal = 0.70710677f;
    struct Neighbour {
        int dRow, dColumn;
        float weight;
    };
    // The loops visit inner cells only, so every index computed from these offsets stays inside
    // the grid. A pair of inner cells is met from both sides and pulls twice, a pair of an inner
    // and a border cell once.
    static constexpr Neighbour kNeighbours[8] = {{-1, 0, 1.f},        {1, 0, 1.f},        {0, -1, 1.f},
                                                 {0, 1, 1.f},         {-1, -1, kDiagonal}, {-1, 1, kDiagonal},
                                                 {1, -1, kDiagonal},  {1, 1, kDiagonal}};
    for (int row = 1; row < kSide - 1; ++row) {
        for (int column = 1; column < kSide - 1; ++column) {
            const int x = row * kSide + column;
            for (const Neighbour& n : kNeighbours) {
                const int y = (row + n.dRow) * kSide + column + n.dColumn;
                const float d = (heights_[x] - heights_[y]) * n.weight;
                forces_[x] -= d;
                forces_[y] += d;
            }
        }
    }
    // Runs after all forces are summed, so the result does not depend on the order of the cells. A
    // lone height of 1 well inside a flat, resting grid gets force -13.66; with s = 0.02 its
    // velocity becomes -0.0137 and its height 0.967. The 2 % loss is per call, whatever the step's
    // length.
    for (int i = 0; i < kCells; ++i) {
        velocities_[i] += s * forces_[i] * 0.05f;
        heights_[i] = (heights_[i] + velocities_[i]) * 0.98f;
    }
}

bool WaterRippleGrid::stamp(float strength, const D3DXVECTOR3& p, const D3DXVECTOR3& c) {
    if (p.y > 0.1f) return false;
    if (p.x < c.x - kHalfSize || p.x > c.x + kHalfSize || p.z < c.z - kHalfSize || p.z > c.z + kHalfSize) return false;
    // The range check above keeps the quotient at 0 or more, so the cast rounds down: a position
    // at the centre gives 1000 / 40 = 25, one exactly on the far edge gives 50, which the next
    // check rejects.
    const int column = static_cast<int>((p.x - c.x + kHalfSize) / kCellSize);
    const int row = static_cast<int>((p.z - c.z + kHalfSize) / kCellSize);
    if (column < 0 || column >= kSide || row < 0 || row >= kSide) {
        std::fprintf(stderr, "tmpX %d tmpZ %d\n", column, row);
        std::fprintf(stderr, "index over. WaterPlane::makeRipples\n");
        return false;
    }
    const int i = row * kSide + column;
    // Overwrites the height instead of adding to it and leaves the velocity, so repeated stamps do
    // not pile up.
    const auto set = [&](int index, float value) {
        if (index >= 0 && index < kCells) heights_[index] = value;
    };
    set(i, strength);
    for (int offset : {-kSide, kSide, -1, 1}) set(i + offset, strength / 2);
    for (int offset : {-kSide - 1, kSide + 1, kSide - 1, -kSide + 1}) set(i + offset, strength / 4);
    return true;
}

void WaterRippleGrid::clear() {
    forces_.fill(0.f);
    velocities_.fill(0.f);
    heights_.fill(0.f);
}

void resetSurfaceTexCoords(WaterSurfaceVertex* vertices) {
    static constexpr float kCorners[4][2] = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 0.f}, {1.f, 1.f}};
    for (int i = 0; i < kWaterSurfaceVertices; ++i) {
        vertices[i].u = kCorners[i % 4][0];
        vertices[i].v = kCorners[i % 4][1];
    }
}

void fillSurfaceVertices(WaterSurfaceVertex* vertices, const WaterRippleGrid& grid, float bob,
                         const D3DXVECTOR3& centre, const D3DXVECTOR2& scroll) {
    constexpr int kSide = WaterRippleGrid::kSide;
    constexpr float kCell = WaterRippleGrid::kCellSize;
    WaterSurfaceVertex* out = vertices;
    for (int row = 0; row < kSide; ++row) {
        // Stops at 48 so that r + 1 is at most 49, the last row of the grid.
        const int r = std::min(row, kSide - 2);
        const float z0 = centre.z + static_cast<float>(row) * kCell - WaterRippleGrid::kHalfSize;
        for (int column = 0; column < kSide; ++column) {
            const int q = std::min(column, kSide - 2);
            const float x0 = centre.x + static_cast<float>(column) * kCell - WaterRippleGrid::kHalfSize;
            const struct {
                float x, z, height;
            } corners[4] = {{x0, z0, grid.height(r, q)},
                            {x0, z0 + kCell, grid.height(r + 1, q)},
                            {x0 + kCell, z0, grid.height(r, q + 1)},
                            {x0 + kCell, z0 + kCell, grid.height(r + 1, q + 1)}};
            // The old u and v are read before the vertex is overwritten, so the array must still
            // hold the values of the previous fill.
            for (const auto& corner : corners) {
                *out = {corner.x, corner.height + bob, corner.z, 0.f, 1.f, 0.f, out->u + scroll.x, out->v + scroll.y};
                ++out;
            }
        }
    }
}

void WaterBob::advance(float seconds) {
    phase_ += seconds / 6.f;
    // Keeps only the fraction: 7 seconds from phase 0 give 1.167, stored as 0.167.
    phase_ -= std::floor(phase_);
}

// The factor turns degrees into radians; phase 0 gives 0.2, phase 0.5 gives -0.2.
float WaterBob::height() const { return std::cos(phase_ * 360.f * 0.017453292f) * 0.2f; }

}  // namespace QZCommonLib
