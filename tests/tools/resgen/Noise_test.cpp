// The painted pictures' noise: every function repeats over u and v with
// period 1 (so the pictures tile), stays in its range and changes with the
// seed.
#include "tools/resgen/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace resgen;

TEST(Noise, RepeatsOverTheWholePictureAndStaysInRange) {
    float low = 0.0f, high = 0.0f, fractalLow = 0.0f, fractalHigh = 0.0f;
    for (int i = 0; i < 400; ++i) {
        const float u = latticeUnit(i, 1, 7), v = latticeUnit(i, 2, 7);
        for (const auto& [du, dv] : {std::pair{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 2.0f}}) {
            EXPECT_NEAR(gradientNoise(u, v, 5, 9, 3), gradientNoise(u + du, v + dv, 5, 9, 3), 1e-4f);
            EXPECT_NEAR(fractalNoise(u, v, 3, 4, 0.5f, 3), fractalNoise(u + du, v + dv, 3, 4, 0.5f, 3), 1e-4f);
            const CellSample a = cellularNoise(u, v, 7, 1.0f, 3), b = cellularNoise(u + du, v + dv, 7, 1.0f, 3);
            EXPECT_NEAR(a.nearest, b.nearest, 1e-3f);
            EXPECT_EQ(a.id, b.id);
        }
        const float n = gradientNoise(u, v, 8, 11);
        low = std::min(low, n), high = std::max(high, n);
        const float f = fractalNoise(u, v, 4, 5, 0.5f, 11);
        fractalLow = std::min(fractalLow, f), fractalHigh = std::max(fractalHigh, f);
    }
    // About -1..1, and using most of it.
    EXPECT_GT(low, -1.1f);
    EXPECT_LT(high, 1.1f);
    EXPECT_LT(low, -0.5f);
    EXPECT_GT(high, 0.5f);
    EXPECT_GT(fractalLow, -1.2f);
    EXPECT_LT(fractalHigh, 1.2f);
    EXPECT_LT(fractalLow, -0.4f);
    EXPECT_GT(fractalHigh, 0.4f);
}

// Each cell holds one point; the nearest lies within the cell's neighbours
// and the second is no nearer than it.
TEST(Noise, CellularDistancesAreOrderedAndBounded) {
    for (int i = 0; i < 400; ++i) {
        const float u = latticeUnit(i, 3, 5), v = latticeUnit(i, 4, 5);
        const CellSample c = cellularNoise(u, v, 12, 1.0f, 21);
        EXPECT_LE(c.nearest, c.second);
        EXPECT_LT(c.nearest, 1.5f);
        EXPECT_NEAR(std::hypot(c.dx, c.dy), c.nearest, 1e-4f);
        // Without jitter the points are the cells' centres.
        const CellSample centred = cellularNoise(u, v, 12, 0.0f, 21);
        const float x = u * 12, y = v * 12;
        EXPECT_NEAR(centred.dx, std::floor(x) + 0.5f - x, 1e-4f);
        EXPECT_NEAR(centred.dy, std::floor(y) + 0.5f - y, 1e-4f);
    }
}

TEST(Noise, TheSeedChangesTheField) {
    int differing = 0;
    for (int i = 0; i < 100; ++i) {
        const float u = latticeUnit(i, 5, 1), v = latticeUnit(i, 6, 1);
        differing += std::fabs(gradientNoise(u, v, 6, 1) - gradientNoise(u, v, 6, 2)) > 0.05f;
    }
    EXPECT_GT(differing, 60);
}
