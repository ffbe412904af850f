// Colour comparison for pixels read back: each of red, green and blue within
// a tolerance (alpha is not compared).
#pragma once

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstdlib>

inline void expectColourNear(D3DCOLOR got, D3DCOLOR want, int tolerance, const char* where) {
    for (int shift : {0, 8, 16}) {
        const int g = (got >> shift) & 0xFF, w = (want >> shift) & 0xFF;
        EXPECT_LE(std::abs(g - w), tolerance) << where << std::hex << " got " << got << " want " << want;
    }
}

// The summed red, green and blue distance of two pixels.
inline int colourDifference(D3DCOLOR a, D3DCOLOR b) {
    int sum = 0;
    for (int shift : {0, 8, 16}) sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}
