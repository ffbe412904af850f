// GoogleTest predicates for D3DX vectors and matrices, compared element by
// element within a tolerance.
#pragma once

#include <d3dx9math.h>
#include <gtest/gtest.h>

#include <cmath>

// Compares D3DX vectors and matrices element by element through within, and returns a GoogleTest
// result that carries the mismatching values. This default is absolute: from 128 up neighbouring
// floats lie at least 1.5e-5 apart, so there it demands equality.
inline constexpr float kTolerance = 1e-5f;

// False for a NaN, which must never pass for a number.
inline bool within(float actual, float expected, float tolerance) {
    // Equal infinities fail too, as their difference is NaN.
    return std::fabs(actual - expected) <= tolerance;
}

// The tolerance bounds each component, not the distance: 0.9e-5 off on all three axes passes,
// though the points lie about 1.56e-5 apart.
inline ::testing::AssertionResult vectorNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected,
                                             float tolerance = kTolerance) {
    if (!within(actual.x, expected.x, tolerance) || !within(actual.y, expected.y, tolerance) ||
        !within(actual.z, expected.z, tolerance))
        return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                             << "), expected (" << expected.x << ", " << expected.y << ", "
                                             << expected.z << ")";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult matrixNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected,
                                             float tolerance = kTolerance) {
    // Stops at the first mismatch, row by row; indices count from 0, so element (3, 0) is _41.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (!within(actual(i, j), expected(i, j), tolerance))
                return ::testing::AssertionFailure() << "element (" << i << ", " << j << ") is " << actual(i, j)
                                                     << ", expected " << expected(i, j);
    return ::testing::AssertionSuccess();
}
