// The heat blades and the naginata, built without a device: the strips'
// vertex counts, layer alphas and colours of every kind, the heat hawk's
// rings where its steps put them, the heat sabre's hexagonal rings, and the
// naginata pair at the two ends of the staff.
#include "tests/support/MathsMatchers.h"

#include <commonlib/base/Random.h>
#include <game/3DEffect/EffectRandom.h>
#include <game/units/CBeamNaginata.h>
#include <game/units/CHeatSaber2.h>
#include <game/units/CHeatSword.h>
#include <game/units/CLargeHeatHawk.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace {

D3DXVECTOR3 at(const BladeVertex& v) { return {v.x, v.y, v.z}; }

// A hilt whose points leave the y-z plane, so that the line's flattening
// shows.
const D3DXVECTOR3 kStart(0.3f, 2, 0), kMid(0.6f, 2.6f, -1.2f), kGoal(0.1f, 2.2f, -2.5f);

// The first shell value a build draws after seeding.
float firstShellValue(uint32_t seed) {
    QZCommonLib::LenearCombinationMethodRandom generator(seed);
    return static_cast<float>(generator.next() % 10) * 0.01f - 0.05f;
}

struct Kind {
    const char* name;
    std::function<std::unique_ptr<CHeatHawk>()> make;
    size_t vertices;
    int ring;
    std::array<uint32_t, 15> alphas;
    D3DCOLOR rgb;
};

}  // namespace

TEST(CHeatHawk, EveryKindsStripsCountsAndLayerAlphas) {
    const Kind kinds[] = {
        {"heat hawk", [] { return std::make_unique<CHeatHawk>(kStart, kMid, kGoal); }, 1320, 4,
         {170, 50, 25, 20, 15, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}, 0xFF6608},
        {"large heat hawk", [] { return std::make_unique<CLargeHeatHawk>(kStart, kMid, kGoal); }, 1320, 4,
         {170, 50, 25, 20, 15, 15, 12, 12, 12, 10, 10, 7, 7, 5, 5}, 0xFF6608},
        // Its innermost shell is invisible.
        {"heat sword", [] { return std::make_unique<CHeatSword>(kStart, kMid, kGoal); }, 1320, 4,
         {0, 170, 25, 20, 15, 10, 10, 10, 10, 10, 10, 5, 5, 5, 5}, 0xFF6608},
        {"heat sabre", [] { return std::make_unique<CHeatSaber2>(kStart, kMid, kGoal); }, 1980, 6,
         {0, 170, 50, 25, 20, 15, 12, 12, 10, 10, 10, 7, 7, 5, 5}, 0xFF6608},
        {"naginata, end 1", [] { return std::make_unique<CBeamNaginata>(kStart, kMid, kGoal, 1); }, 1320, 4,
         {170, 170, 170, 150, 20, 10, 10, 10, 10, 10, 5, 5, 5, 5, 5}, 0xFFFF77},
        {"naginata, end 0", [] { return std::make_unique<CBeamNaginata>(kStart, kMid, kGoal, 0); }, 1320, 4,
         {170, 170, 170, 150, 20, 10, 10, 10, 10, 10, 5, 5, 5, 5, 5}, 0xFFFF77},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CHeatHawk> blade = kind.make();
        EXPECT_FALSE(blade->hasBuffer());  // no device
        EXPECT_TRUE(blade->vertices().empty());
        seedEffectRandom(9);
        blade->update();
        const std::vector<BladeVertex>& v = blade->vertices();
        ASSERT_EQ(v.size(), kind.vertices);
        ASSERT_EQ(blade->vertexCount(), kind.vertices);
        const size_t perLayer = static_cast<size_t>(kind.ring * 22);
        for (size_t i = 0; i < v.size(); ++i) {
            ASSERT_EQ(v[i].colour >> 24, kind.alphas[i / perLayer]) << "vertex " << i;
            ASSERT_EQ(v[i].colour & 0xFFFFFF, kind.rgb);
            ASSERT_TRUE(std::isfinite(v[i].x) && std::isfinite(v[i].y) && std::isfinite(v[i].z));
        }
        for (const D3DXVECTOR3& c : blade->centreLine()) EXPECT_EQ(c.x, 0) << "the line lies in the y-z plane";
    }
}

TEST(CHeatHawk, TheRingsStandWhereTheStepsPutThem) {
    CHeatHawk hawk(kStart, kMid, kGoal);
    seedEffectRandom(21);
    hawk.update();
    const float u = firstShellValue(21);
    const auto& c = hawk.centreLine();
    // The Hermite line runs from the start to the goal, flattened to x = 0.
    EXPECT_TRUE(vectorNear(c[0], D3DXVECTOR3(0, 2, 0)));
    EXPECT_TRUE(vectorNear(c[10], D3DXVECTOR3(0, 2.2f, -2.5f)));
    D3DXVECTOR3 halfway;
    const D3DXVECTOR3 p1(0, 2, 0), p3(0, 2.2f, -2.5f), t1 = kMid - kStart, t2 = kGoal - kMid;
    D3DXVec3Hermite(&halfway, &p1, &t1, &p3, &t2, 0.5f);
    EXPECT_TRUE(vectorNear(c[5], D3DXVECTOR3(0, halfway.y, halfway.z)));

    const std::vector<BladeVertex>& shell = hawk.shell();
    const int k = 2;
    const float l = 0.1f, h = 0.06f;
    const auto ringAt = [&](int point) { return &shell[static_cast<size_t>((k * 11 + point) * 4)]; };
    // Point 1: top, right, edge, left, moved on by 0.3 in z.
    const BladeVertex* r1 = ringAt(1);
    const float up = c[1].y + u + l + 0.18f, z1 = c[1].z + 0.3f;
    EXPECT_TRUE(vectorNear(at(r1[0]), D3DXVECTOR3(0, up, z1)));
    EXPECT_TRUE(vectorNear(at(r1[1]), D3DXVECTOR3(u + 0.25f + h, up, z1)));
    EXPECT_TRUE(vectorNear(at(r1[2]), D3DXVECTOR3(0, c[1].y - (u + l + 0.25f), z1)));
    EXPECT_TRUE(vectorNear(at(r1[3]), D3DXVECTOR3(-(u + 0.25f + h), up, z1)));
    // Point 8 is taken back by 0.35; the base and the tip close to a point.
    EXPECT_NEAR(ringAt(8)[2].z, c[8].z - 0.35f, 1e-5f);
    for (int v = 0; v < 4; ++v) {
        EXPECT_TRUE(vectorNear(at(ringAt(0)[v]), D3DXVECTOR3(0, c[0].y - 0.2f, c[0].z + l + 0.2f)));
        EXPECT_TRUE(vectorNear(at(ringAt(10)[v]), D3DXVECTOR3(0, c[10].y - 0.5f, c[10].z - (l + h + 0.45f))));
    }
    // The strips: the right-edge face of layer 2 pairs each point's right
    // and edge vertices.
    const BladeVertex* face = &hawk.vertices()[static_cast<size_t>((k * 4 + 1) * 22)];
    EXPECT_TRUE(vectorNear(at(face[2]), at(r1[1])));
    EXPECT_TRUE(vectorNear(at(face[3]), at(r1[2])));
}

TEST(CHeatSaber2, HexagonalRingsAndAClosedTip) {
    CHeatSaber2 sabre(kStart, kMid, kGoal);
    seedEffectRandom(4);
    sabre.update();
    const float u = firstShellValue(4);
    const auto& c = sabre.centreLine();
    const std::vector<BladeVertex>& shell = sabre.shell();
    for (int k : {0, 7, 14}) {
        const float spread = u + 0.05f * static_cast<float>(k);
        for (int j = 0; j < 10; ++j) {
            const BladeVertex* r = &shell[static_cast<size_t>((k * 11 + j) * 6)];
            for (int v = 0; v < 6; ++v) {
                const D3DXVECTOR3 out = at(r[v]) - c[static_cast<size_t>(j)];
                EXPECT_NEAR(D3DXVec3Length(&out), spread + 0.2f, 1e-5f);
                EXPECT_NEAR(out.z, 0, 1e-6f);
            }
            const D3DXVECTOR3 a = at(r[0]) - c[static_cast<size_t>(j)], b = at(r[1]) - c[static_cast<size_t>(j)];
            EXPECT_NEAR(std::acos(D3DXVec3Dot(&a, &b) / (spread + 0.2f) / (spread + 0.2f)), 1.0471976f, 1e-3f);
        }
        const BladeVertex* tip = &shell[static_cast<size_t>((k * 11 + 10) * 6)];
        for (int v = 0; v < 6; ++v)
            EXPECT_TRUE(vectorNear(at(tip[v]), c[10] + D3DXVECTOR3(0, 0, -(spread + 0.2f))));
    }
}

TEST(CBeamNaginata, ThePairStandsAtTheTwoEndsAndBendsApart) {
    CBeamNaginata upper(kStart, kMid, kGoal, 1), lower(kStart, kMid, kGoal, 0);
    for (CBeamNaginata* blade : {&upper, &lower}) {
        seedEffectRandom(2);
        blade->update();
    }
    EXPECT_TRUE(vectorNear(upper.centreLine()[0], D3DXVECTOR3(0, 2, 0)));
    EXPECT_TRUE(vectorNear(lower.centreLine()[0], D3DXVECTOR3(0, -2, 0)));
    EXPECT_TRUE(vectorNear(lower.centreLine()[10], D3DXVECTOR3(0, -2.2f, 2.5f)));
    // Each carries its emitter glow, rebuilt with the blade.
    EXPECT_EQ(upper.jet().vertices().size(), CBeamJet::kVertexCount);
    EXPECT_TRUE(vectorNear(at(lower.jet().vertices()[0]), D3DXVECTOR3(-0.3f, -2, 0)));
    // At point 3 the top of the section rises above the line by 0.2 + u at
    // layer 0; the bend takes the line down at end 1 and up at end 0.
    const float u = firstShellValue(2);
    const BladeVertex& upperTop = upper.shell()[3 * 4];
    EXPECT_NEAR(upperTop.y, upper.centreLine()[3].y - 0.5f + 0.2f + u, 1e-5f);
    const BladeVertex& lowerTop = lower.shell()[3 * 4];
    // End 0 swaps widths and offsets: its offset at point 3 is 0.45.
    EXPECT_NEAR(lowerTop.y, lower.centreLine()[3].y + 0.5f + 0.45f + u, 1e-5f);
}
