// The art of the hit explosions in the effect store, as a test sets it up
// (smoke, fire and beam sets with as many entries as asked, each with a given
// texture or none), and the check of the bursts an explosion added to the
// list against rows of the values each burst must be made with.
#pragma once

#include "HitArt.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/Ignition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

class ExplosionArt {
public:
    explicit ExplosionArt(size_t smokeEntries = 3, size_t fireEntries = 6, size_t beamEntries = 3,
                          const HitArt::Picture& picture = nullptr) {
        HitArt::fill(store().smokeTextures, smokeEntries, picture);
        HitArt::fill(store().fireTextures, fireEntries, picture);
        HitArt::fill(store().beamTextures, beamEntries, picture);
        seedEffectRandom(2701);
    }
    ~ExplosionArt() { store().releaseAll(); }
    ExplosionArt(const ExplosionArt&) = delete;
    ExplosionArt& operator=(const ExplosionArt&) = delete;

    static PowderMagazine& store() { return HitArt::store(); }
    static const QZCommonLib::Material* smoke0() { return store().smokeTextures.at(0); }
    static const QZCommonLib::Material* fire5() { return store().fireTextures.at(5); }
};

// One burst as it must be made: where, along what (as given; the burst makes
// it unit) and how, and every field that differs from the defaults. Every
// burst is timed and spins with no growth brake and damping 1.
struct BurstExpect {
    const char* name;
    D3DXVECTOR3 origin, direction;
    int mode;
    uint32_t count;
    float speedMin;
    int32_t speedRange;
    float alphaMin, alphaRange, fadeMin, fadeRange, startSize, growMin, growRange;
    uint32_t renderFlags;
    float duration;
    // The first smoke picture, the sixth fire picture as a 16-cell sheet, or
    // each particle the fifth or the fourth fire picture.
    enum Picture { kSmoke, kFireSheet, kFireSparks } picture;
    float grey;  // tint (grey, grey, grey, 1); below 0 none
    float spinMin, spinRange, spinRateRange;
    int32_t spreadRadius;  // 0 no spread
    bool gravity;
    int32_t translucent;
};

inline D3DXVECTOR3 unitOf(D3DXVECTOR3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 1e-6f ? v / length : v;
}

inline void expectNearVector(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The bursts among the objects added, in order.
inline std::vector<const Ignition*> burstsOf(const std::vector<QZCommonLib::AutonomousObject*>& added) {
    std::vector<const Ignition*> out;
    for (QZCommonLib::AutonomousObject* object : added)
        if (auto* burst = dynamic_cast<const Ignition*>(object)) out.push_back(burst);
    return out;
}

// The block a burst keeps is the one handed to it with its ranges and brake
// raised to at least 1 and, for a sheet, the frame time spread over the cells.
inline void expectBurst(const Ignition& burst, const BurstExpect& e) {
    SCOPED_TRACE(e.name);
    const IgnitionParam& p = burst.param();
    expectNearVector(burst.origin(), e.origin);
    expectNearVector(burst.direction(), unitOf(e.direction));
    EXPECT_EQ(burst.mode(), e.mode);
    EXPECT_EQ(p.count, e.count);
    EXPECT_FLOAT_EQ(p.speedMin, e.speedMin);
    EXPECT_EQ(p.speedRange, std::max(e.speedRange, 1));
    EXPECT_FLOAT_EQ(p.alphaMin, e.alphaMin);
    EXPECT_FLOAT_EQ(p.alphaRange, std::max(e.alphaRange, 1.f));
    EXPECT_FLOAT_EQ(p.fadeMin, e.fadeMin);
    EXPECT_FLOAT_EQ(p.fadeRange, std::max(e.fadeRange, 1.f));
    EXPECT_FLOAT_EQ(p.startSize, e.startSize);
    EXPECT_FLOAT_EQ(p.growMin, e.growMin);
    EXPECT_FLOAT_EQ(p.growRange, std::max(e.growRange, 1.f));
    EXPECT_FLOAT_EQ(p.growthBrake, 1);  // handed 0
    EXPECT_FLOAT_EQ(p.damping, 1);
    EXPECT_EQ(p.renderFlags, e.renderFlags);
    EXPECT_TRUE(p.timed);
    EXPECT_FLOAT_EQ(p.duration, e.duration);
    PowderMagazine& store = ExplosionArt::store();
    switch (e.picture) {
    case BurstExpect::kSmoke:
        EXPECT_TRUE(p.useMaterial);
        EXPECT_EQ(p.material, store.smokeTextures.at(0));
        EXPECT_FALSE(p.sheet);
        EXPECT_FALSE(p.randomMaterial);
        break;
    case BurstExpect::kFireSheet:
        EXPECT_TRUE(p.useMaterial);
        EXPECT_EQ(p.material, store.fireTextures.at(5));
        EXPECT_TRUE(p.sheet);
        EXPECT_EQ(p.sheetCells, 16);
        EXPECT_FLOAT_EQ(p.frameTime, e.duration / 16);
        EXPECT_FALSE(p.randomMaterial);
        break;
    case BurstExpect::kFireSparks:
        EXPECT_FALSE(p.useMaterial);
        EXPECT_TRUE(p.randomMaterial);
        EXPECT_EQ(p.materials[0], store.fireTextures.at(4));
        EXPECT_EQ(p.materials[1], store.fireTextures.at(3));
        EXPECT_EQ(p.materials[2], nullptr);
        break;
    }
    EXPECT_EQ(p.coloured, e.grey >= 0);
    const float tint[4] = {e.grey >= 0 ? e.grey : 1, e.grey >= 0 ? e.grey : 1, e.grey >= 0 ? e.grey : 1, 1};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p.colour[i], tint[i]) << i;
    EXPECT_TRUE(p.spin);
    EXPECT_FLOAT_EQ(p.spinMin, e.spinMin);
    EXPECT_FLOAT_EQ(p.spinRange, e.spinRange);
    EXPECT_FLOAT_EQ(p.spinRateRange, e.spinRateRange);
    EXPECT_EQ(p.spread, e.spreadRadius > 0);
    EXPECT_EQ(p.spreadRadius, e.spreadRadius > 0 ? e.spreadRadius : 1);
    EXPECT_EQ(p.gravity, e.gravity);
    EXPECT_FLOAT_EQ(p.gravityAcceleration, 9.8f);
    EXPECT_EQ(p.translucent, e.translucent);
    EXPECT_FALSE(p.fixedFrameTime);
}

inline void expectBursts(const std::vector<QZCommonLib::AutonomousObject*>& added,
                         const std::vector<BurstExpect>& rows) {
    const std::vector<const Ignition*> bursts = burstsOf(added);
    ASSERT_EQ(bursts.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) expectBurst(*bursts[i], rows[i]);
}
