// The water surface's ripple simulation on the processor: a 50 x 50 grid of
// heights over the square of 2000 x 2000 units that follows the camera
// target, cell size 40, pulled towards its neighbours and damped every step;
// and the slow bob of the whole surface.
#pragma once

#include <d3dx9math.h>

#include <array>

namespace QZCommonLib {

class WaterRippleGrid {
public:
    static constexpr int kSide = 50;
    static constexpr int kCells = kSide * kSide;
    static constexpr float kCellSize = 40.f;
    static constexpr float kHalfSize = 1000.f;
    // A longer step would make the grid unstable.
    static constexpr float kMaxStep = 0.02f;

    // Row along z, column along x.
    float height(int row, int column) const { return heights_[row * kSide + column]; }
    const std::array<float, kCells>& heights() const { return heights_; }

    // One step of seconds (kMaxStep or more counts as kMaxStep): each inner
    // cell and its eight neighbours pull on each other (diagonals by 1 / sqrt 2),
    // the forces add to the velocities, and the heights move by them and
    // lose 2 %.
    void step(float seconds);

    // Stamps a ripple of the strength at a position (under the surface, at
    // y 0.1 or lower) of the square around centre: the cell to the strength,
    // its edge neighbours to half, its diagonals to a quarter. Neighbours are
    // plain offsets in the row-major grid, so a ripple at a row's end carries
    // into the next row; offsets outside the grid are skipped. False when
    // the position is above the surface or outside the square; a cell outside
    // the grid (the square's far edges) is also written to stderr.
    bool stamp(float strength, const D3DXVECTOR3& position, const D3DXVECTOR3& centre);

    void clear();

private:
    std::array<float, kCells> forces_{};
    std::array<float, kCells> velocities_{};
    std::array<float, kCells> heights_{};
};

// The surface's vertices: four per cell in strip order ((x0, z0), (x0, z1),
// (x1, z0), (x1, z1)), cells row by row, position, normal and one texture
// coordinate (32 bytes, the layout the device reads).
struct WaterSurfaceVertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(WaterSurfaceVertex) == 32);
inline constexpr int kWaterSurfaceVertices = WaterRippleGrid::kCells * 4;

// The texture coordinates of a new surface: (0, 0), (0, 1), (1, 0), (1, 1) per cell.
void resetSurfaceTexCoords(WaterSurfaceVertex* vertices);
// Places the cells on the square around centre at the grid's heights plus
// bob, normals up; the last row and column take the heights of the ones
// before them (the grid has one height per cell, a cell needs four). The
// texture coordinates move on by scroll, so the surface's texture stays put
// in the world while the square follows the centre.
void fillSurfaceVertices(WaterSurfaceVertex* vertices, const WaterRippleGrid& grid, float bob,
                         const D3DXVECTOR3& centre, const D3DXVECTOR2& scroll);

// The surface's slow bob: one period every 6 seconds.
class WaterBob {
public:
    // The phase moves on by seconds / 6, kept in [0, 1).
    void advance(float seconds);
    // cos(phase x 360 degrees) x 0.2.
    float height() const;
    float phase() const { return phase_; }

private:
    float phase_ = 0.f;
};

}  // namespace QZCommonLib
