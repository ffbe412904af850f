// The effects' random draws and interpolations: ranges and steps over many
// draws, the order of the components, and one sequence per thread.
#include "game/3DEffect/EffectRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <vector>

TEST(EffectRandom, DrawsStayInTheirRangesAndNeverGiveZero) {
    seedEffectRandom(12345);
    std::set<float> signs, fineSigns;
    float unitMin = 2, unitMax = -1, fineMin = 2;
    for (int i = 0; i < 20000; ++i) {
        signs.insert(randomSign());
        fineSigns.insert(randomSignFine());
        const float unit = randomUnit();
        unitMin = std::min(unitMin, unit);
        unitMax = std::max(unitMax, unit);
        // Steps of 0.0001.
        ASSERT_NEAR(unit * 10000.f, std::round(unit * 10000.f), 1e-2f);
        fineMin = std::min(fineMin, randomUnitFine());
        const D3DXVECTOR3 cube = randomCubeVector();
        for (float c : {cube.x, cube.y, cube.z}) ASSERT_TRUE(std::fabs(c) >= 0.0001f && std::fabs(c) <= 1.f) << c;
        const D3DXVECTOR3 scaled = randomVector(3.f);
        for (float c : {scaled.x, scaled.y, scaled.z}) ASSERT_TRUE(c != 0.f && std::fabs(c) <= 3.f) << c;
    }
    EXPECT_EQ(signs, (std::set<float>{-1.f, 1.f}));
    EXPECT_EQ(fineSigns, (std::set<float>{-1.f, 1.f}));
    EXPECT_GT(unitMin, 0.f);
    EXPECT_LE(unitMax, 1.f);
    EXPECT_GT(fineMin, 0.f);
}

TEST(EffectRandom, VectorComponentsDrawMagnitudeThenSign) {
    seedEffectRandom(77);
    const D3DXVECTOR3 v = randomVector(2.f);
    seedEffectRandom(77);
    float expected[3];
    for (float& c : expected) {
        const float magnitude = randomUnitFine();
        c = 2.f * magnitude * randomSignFine();
    }
    EXPECT_EQ(v.x, expected[0]);
    EXPECT_EQ(v.y, expected[1]);
    EXPECT_EQ(v.z, expected[2]);

    seedEffectRandom(78);
    const D3DXVECTOR3 cube = randomCubeVector();
    seedEffectRandom(78);
    for (float c : {cube.x, cube.y, cube.z}) {
        const float sign = randomSign();
        EXPECT_EQ(c, sign * randomUnit());
    }
}

TEST(EffectRandom, TheSequenceIsTheCRunTimesFromItsSeed) {
    seedEffectRandom(1);
    // The C run time's draws from seed 1 (41, 18467, 6334, 26500); seeding
    // the in-house generator spends the first.
    EXPECT_EQ(effectRandom().next(), 18467);
    EXPECT_EQ(effectRandom().next(), 6334);
    EXPECT_EQ(effectRandom().next(), 26500);
}

TEST(EffectRandom, InterpolationsClampTheirParameter) {
    EXPECT_FLOAT_EQ(fallDistance(2.f), 19.6f);
    EXPECT_EQ(clampedLerp(3.f, 7.f, -1.f), 3.f);
    EXPECT_EQ(clampedLerp(3.f, 7.f, 2.f), 7.f);
    EXPECT_FLOAT_EQ(clampedLerp(3.f, 7.f, 0.25f), 4.f);
    D3DXVECTOR2 out;
    const D3DXVECTOR2 from(1, 2), to(3, 6);
    EXPECT_EQ(lerpVec2(&out, from, to, -1.f), &out);
    EXPECT_EQ(out.x, 1.f);
    EXPECT_EQ(out.y, 2.f);
    lerpVec2(&out, from, to, 2.f);
    EXPECT_EQ(out.x, 3.f);
    EXPECT_EQ(out.y, 6.f);
    lerpVec2(&out, from, to, 0.5f);
    EXPECT_FLOAT_EQ(out.x, 2.f);
    EXPECT_FLOAT_EQ(out.y, 4.f);
}

// Each thread draws its own sequence: two threads seeded alike draw alike,
// whatever the other does meanwhile.
TEST(ThreadedEffectRandom, EachThreadHasItsOwnSequence) {
    auto drawFrom = [](uint32_t seed, std::vector<float>* out) {
        seedEffectRandom(seed);
        for (int i = 0; i < 5000; ++i) out->push_back(randomUnitFine());
    };
    std::vector<float> reference, a, b;
    drawFrom(99, &reference);
    std::thread first(drawFrom, 99u, &a), second(drawFrom, 99u, &b);
    // The main thread keeps drawing meanwhile from a sequence of its own.
    seedEffectRandom(5);
    for (int i = 0; i < 5000; ++i) randomSign();
    first.join();
    second.join();
    EXPECT_EQ(a, reference);
    EXPECT_EQ(b, reference);
}
