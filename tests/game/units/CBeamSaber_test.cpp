// The beam blade and its emitter glow, built without a device: the vertex
// layout of the tubes and the cones, their alphas and colours, where the rims
// stand, and the flicker following the seeded effect generator.
#include "tests/support/MathsMatchers.h"

#include <game/3DEffect/EffectRandom.h>
#include <game/units/CBeamSaber.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

D3DXVECTOR3 at(const BladeVertex& v) { return {v.x, v.y, v.z}; }
uint32_t alphaOf(const BladeVertex& v) { return v.colour >> 24; }

// Distance of p from the line through start along the unit direction, and
// its place along it.
float offAxis(const D3DXVECTOR3& p, const D3DXVECTOR3& start, const D3DXVECTOR3& direction) {
    // The projection assumes direction has length 1: with length 2 the part along it would come
    // out four times too long, and the remainder would no longer be perpendicular.
    const D3DXVECTOR3 d = p - start;
    const D3DXVECTOR3 along = direction * D3DXVec3Dot(&d, &direction);
    const D3DXVECTOR3 across = d - along;
    return D3DXVec3Length(&across);
}
float alongAxis(const D3DXVECTOR3& p, const D3DXVECTOR3& start, const D3DXVECTOR3& direction) {
    const D3DXVECTOR3 d = p - start;
    return D3DXVec3Dot(&d, &direction);
}

const D3DXVECTOR3 kStart(0, 0.7f, 0), kEnd(0, 6.7f, 0), kUp(0, 1, 0);

}  // namespace

TEST(CBeamJet, TenConesOfTwelveFannedFromTheStartPoint) {
    CBeamJet jet(kStart, kEnd, 0.05f, 1);
    EXPECT_FALSE(jet.hasBuffer());  // no device
    EXPECT_TRUE(jet.vertices().empty());
    // update() draws from the effect generator, so the seed has to be set first for a repeatable
    // shape.
    seedEffectRandom(11);
    jet.update();
    const std::vector<BladeVertex>& v = jet.vertices();
    ASSERT_EQ(v.size(), CBeamJet::kVertexCount);
    for (int e = 1; e <= 10; ++e) {
        // Each cone takes 12 vertices, the apex and then 11 on the rim, so cone 3 starts at index
        // 24.
        const BladeVertex& apex = v[static_cast<size_t>((e - 1) * 12)];
        EXPECT_TRUE(vectorNear(at(apex), kStart, 1e-6f));
        EXPECT_EQ(apex.colour, 0x7AFF88FFu) << "alpha int(204 x 0.6) = 122 on pink";
        for (int i = 1; i <= 11; ++i) {
            const BladeVertex& rim = v[static_cast<size_t>((e - 1) * 12 + i)];
            EXPECT_EQ(alphaOf(rim), 0u);
            EXPECT_NEAR(offAxis(at(rim), kStart, kUp), 2.7f * e * 0.05f, 1e-4f) << "cone " << e;
            // start - e r + (length / e)(1 + j), j in -0.1 .. 0.08
            const float along = alongAxis(at(rim), kStart, kUp) + e * 0.05f;
            // Outer cones are wider but shorter: for cone 2 the length 6 / 2 = 3 may vary from 2.7
            // to 3.24.
            EXPECT_GE(along, 6.0f / e * 0.9f - 1e-4f);
            EXPECT_LE(along, 6.0f / e * 1.08f + 1e-4f);
        }
    }
}

TEST(CBeamSaber, TenCappedTubesOfFortySixAtAlphaFourteen) {
    CBeamSaber saber(kStart, kEnd, 0.05f, 0);
    EXPECT_TRUE(saber.vertices().empty());
    seedEffectRandom(5);
    saber.update();
    const std::vector<BladeVertex>& v = saber.vertices();
    ASSERT_EQ(v.size(), CBeamSaber::kVertexCount);
    for (const BladeVertex& vertex : v) EXPECT_EQ(vertex.colour, 0x0EFFFF77u) << "yellow, alpha 14 at 0.6";
    for (int a = 1; a <= 10; ++a) {
        // A tube's 46 vertices are a tip fan of 12, a base fan of 12 and a side strip of 22.
        const BladeVertex* tube = &v[static_cast<size_t>((a - 1) * 46)];
        EXPECT_TRUE(vectorNear(at(tube[0]), kEnd + kUp * (a * 0.05f), 1e-5f)) << "tip centre beyond the end";
        EXPECT_TRUE(vectorNear(at(tube[12]), kStart, 1e-6f)) << "base centre at the start";
        const float tipRadius = offAxis(at(tube[1]), kStart, kUp);
        // a (t + 0.005) and a (t + radius), t = draw % 10 x 0.001, one t a tube
        const float t = tipRadius / a - 0.005f;
        // t is worked back from one tip rim vertex: in tube 2 a radius of 0.018 gives 0.018 / 2 -
        // 0.005 = 0.004. The tolerance covers float rounding at both ends.
        EXPECT_GE(t, -1e-5f);
        EXPECT_LE(t, 0.009f + 1e-5f);
        for (int i = 1; i <= 11; ++i) {
            EXPECT_NEAR(offAxis(at(tube[i]), kStart, kUp), tipRadius, 1e-5f);
            EXPECT_NEAR(alongAxis(at(tube[i]), kStart, kUp), 6.0f, 1e-5f);
            // The base rim must share the tip's t: with 0.004 in tube 2 it stands 2 x 0.054 =
            // 0.108 off the axis.
            EXPECT_NEAR(offAxis(at(tube[12 + i]), kStart, kUp), a * (t + 0.05f), 1e-4f);
            EXPECT_NEAR(alongAxis(at(tube[12 + i]), kStart, kUp), 0.5f, 1e-5f) << "10 radii up the blade";
            // The side strip alternates tip and base rim vertices.
            EXPECT_TRUE(vectorNear(at(tube[22 + 2 * i]), at(tube[i]), 1e-6f));
            // The strip starts at index 24, after both fans, and i = 11 reaches 45, the tube's
            // last vertex.
            EXPECT_TRUE(vectorNear(at(tube[23 + 2 * i]), at(tube[12 + i]), 1e-6f));
        }
    }
}

TEST(CBeamSaber, TheFlickerFollowsTheSeededGenerator) {
    CBeamSaber saber(kStart, kEnd, 0.05f, 1);
    // The lambda returns the vertices by value, so each result outlives the next update of the
    // same saber.
    const auto build = [&](uint32_t seed) {
        seedEffectRandom(seed);
        saber.update();
        return saber.vertices();
    };
    const std::vector<BladeVertex> first = build(3), again = build(3), other = build(4);
    const auto same = [](const std::vector<BladeVertex>& a, const std::vector<BladeVertex>& b) {
        // Floats are compared exactly, since equal seeds must repeat every draw; b must be at
        // least as long as a.
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
        return true;
    };
    EXPECT_TRUE(same(first, again));
    EXPECT_FALSE(same(first, other));
    EXPECT_EQ(first[0].colour, 0x0EFF88FFu);
}

TEST(CBeamSaber, AHiltWhoseEndsMeetGivesFiniteVertices) {
    // Start and end coincide, so the blade has length 0 and no direction; dividing by that length
    // would spread NaN through the vertices.
    CBeamSaber saber(kStart, kStart, 0.05f, 0);
    saber.update();
    for (const BladeVertex& v : saber.vertices()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
}
