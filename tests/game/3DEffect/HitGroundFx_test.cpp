// The ground impacts: which spawner each terrain kind gets, the bursts each
// makes with their counts and shared values, the mirrored direction, the
// city-area jet's waiting billboards, ground sets cut short, and on the
// offscreen device each kind's dust over the hit, gone after its lifetime.
#include "ShotArt.h"
#include "ShotScene.h"
#include "tests/support/ShotEffectSpawns.h"

#include "commonlib/field/HeightMap.h"
#include "game/3DEffect/CityAreaGroundFx.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/HitGroundFx.h"
#include "game/3DEffect/SparkBillboardEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

namespace {

const D3DXVECTOR3 kHit(0, 5, 0);
const D3DXVECTOR3 kDown(0, -1, 0);

// The sparks of the bursts added, in order (other parts skipped).
std::vector<SparkBillboardEffect*> bursts(const std::vector<QZCommonLib::AutonomousObject*>& added) {
    std::vector<SparkBillboardEffect*> out;
    for (QZCommonLib::AutonomousObject* object : added)
        if (auto* sparks = as<SparkBillboardEffect>(object)) out.push_back(sparks);
    return out;
}

void expectNear(const D3DXVECTOR3& actual, const D3DXVECTOR3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(HitGroundFx, AHitBelowTheWaterSurfaceMakesNothing) {
    ShotArt art;
    RecordingList list;
    spawnHitGroundFx(1, nullptr, {0, -0.01f, 0}, kDown, list, nullptr);
    EXPECT_TRUE(list.added.empty());
    spawnHitGroundFx(1, nullptr, {0, 0, 0}, kDown, list, nullptr);
    EXPECT_FALSE(list.added.empty());
}

TEST(HitGroundFx, EachKindGetsItsSpawnerAndEveryOtherValueTheCityArea) {
    ShotArt art;
    struct Case {
        int kind;
        const std::type_info& spawner;
        size_t bursts;
    };
    const Case cases[] = {
        {0, typeid(CityAreaHitGroundFx), 2},   {-1, typeid(CityAreaHitGroundFx), 2},
        {4, typeid(CityAreaHitGroundFx), 2},   {1, typeid(SoilHitGroundFx), 5},
        {2, typeid(SnowyFieldHitGroundFx), 4}, {3, typeid(DesertHitGroundFx), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RecordingList list;
        spawnHitGroundFx(c.kind, nullptr, kHit, kDown, list, nullptr);
        ASSERT_FALSE(list.added.empty());
        // The spawner comes last, after its parts, and is finished at once.
        EXPECT_EQ(typeid(*list.added.back()), c.spawner);
        EXPECT_TRUE(list.added.back()->isFinished());
        EXPECT_EQ(bursts(list.added).size(), c.bursts);
        const bool city = c.spawner == typeid(CityAreaHitGroundFx);
        // City area: puffs, jet, streaks, flash.
        if (city) {
            ASSERT_EQ(list.added.size(), 5u);
            EXPECT_NE(as<CityAreaSparkAFx>(list.added[1]), nullptr);
            EXPECT_NE(as<CityAreaFlashFx>(list.added[3]), nullptr);
        }
    }
}

TEST(HitGroundFx, AtTheSmallestScaleTheSoilThrowsItsCountsAndEachGroupSharesItsValues) {
    ShotArt art;
    int lowest[5] = {1000, 1000, 1000, 1000, 1000}, highest[5] = {};
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        seedEffectRandom(seed);
        RecordingList list;
        // No weapon: no impact size, scale 0.5.
        spawnHitGroundFx(1, nullptr, kHit, {1, -1, 0}, list, nullptr);
        const std::vector<SparkBillboardEffect*> b = bursts(list.added);
        ASSERT_EQ(b.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            lowest[i] = std::min(lowest[i], b[i]->param().sparkCount);
            highest[i] = std::max(highest[i], b[i]->param().sparkCount);
            EXPECT_EQ(static_cast<int>(b[i]->sparks().size()), b[i]->param().sparkCount);
        }
        // The puffs rise, quick to settle; the streaks are additive.
        EXPECT_FLOAT_EQ(b[0]->param().travelTime, 0.13f * 0.5f);
        EXPECT_FALSE(b[0]->param().gravity);
        EXPECT_TRUE(b[1]->param().streaks && b[1]->param().additive);
        const SparkParam& first = b[2]->param();
        EXPECT_GE(first.spread, 0.1f * 0.5f);
        EXPECT_LE(first.spread, 0.4f * 0.5f);
        for (size_t i = 3; i < 5; ++i) {
            EXPECT_EQ(b[i]->param().spread, first.spread);
            EXPECT_EQ(b[i]->param().scatter, first.scatter);
            EXPECT_EQ(b[i]->param().baseDirection, first.baseDirection);
            EXPECT_EQ(b[i]->param().gravityScale, 0.5f);
        }
        for (const SparkBillboardEffect* burst : b) EXPECT_FALSE(burst->param().relative);
    }
    const int expectedLow[5] = {5, 2, 15, 7, 2}, expectedHigh[5] = {7, 3, 23, 15, 10};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(lowest[i], expectedLow[i]);
        EXPECT_LE(highest[i], expectedHigh[i]);
    }
    // The draws reach the ends of the ranges that are not one in ten thousand.
    EXPECT_EQ(lowest[0], 5);
    EXPECT_EQ(highest[0], 7);
    EXPECT_EQ(lowest[2], 15);
    EXPECT_EQ(highest[2], 22);
}

TEST(HitGroundFx, TheBulletIsMirroredOnTheTerrainAndAZeroDirectionStaysZero) {
    ShotArt art;
    QZCommonLib::HeightMap level(2, 4);
    struct Case {
        D3DXVECTOR3 direction;
        D3DXVECTOR3 reflected;
    };
    const float r = 1 / std::sqrt(2.f);
    const Case cases[] = {
        {{0, -30, 0}, {0, 1, 0}},    // straight down: straight up
        {{3, -3, 0}, {r, r, 0}},     // grazing at 45 degrees
        {{0, 0, 0}, {0, 0, 0}},      // no direction
    };
    for (const Case& c : cases) {
        RecordingList list;
        spawnHitGroundFx(1, nullptr, kHit, c.direction, list, &level);
        // The soil streaks fly along the mirrored direction.
        expectNear(bursts(list.added)[1]->param().baseDirection, c.reflected);
    }
}

TEST(HitGroundFx, CityJetBillboardsWaitAtTheirStreamsStartWithTheFirstFrame) {
    ShotArt art;
    seedEffectRandom(7);
    RecordingList list;
    const GroundHitInfo info(nullptr, kHit, kDown, {0, 1, 0}, 0.5f, 0.5f, 0.5f, nullptr);
    CityAreaSparkAFx jet(info, list);
    ASSERT_EQ(jet.getStreamCount(), 5);
    ASSERT_EQ(jet.getParticles().size(), 25u);
    for (const BillboardParticle& p : jet.getParticles()) {
        EXPECT_LT(p.age, 0);
        EXPECT_GE(p.age, -0.1f);
        EXPECT_NEAR(p.position.y, kHit.y, 1e-6f);
        EXPECT_LE(std::abs(p.position.x - kHit.x), 0.25f);
    }
    // A hundredth of a second in: some billboards of each stream still wait.
    jet.update(list, 0.01f);
    jet.onSnapshot();
    int waiting = 0;
    for (size_t i = 0; i < jet.getParticles().size(); ++i) {
        const BillboardParticle& p = jet.getParticles()[i];
        if (p.age >= 0) continue;
        ++waiting;
        EXPECT_EQ(p.position, p.start);
        EXPECT_EQ(jet.getDrawnParticles()[i].frame, 0);
    }
    EXPECT_GT(waiting, 0);
    // Past the first frame's end every billboard flies and shows the second.
    jet.update(list, ShotArt::kGroundLength / 2 + 0.1f);
    jet.onSnapshot();
    for (size_t i = 0; i < jet.getParticles().size(); ++i) {
        const BillboardParticle& p = jet.getParticles()[i];
        EXPECT_GT(p.age, ShotArt::kGroundLength / 2);
        EXPECT_NE(p.position, p.start);
        EXPECT_EQ(jet.getDrawnParticles()[i].frame, 1);
    }
    EXPECT_FALSE(jet.isFinished());
    // Finished at the first update after every billboard lived the table.
    for (int i = 0; i < 20 && !jet.isFinished(); ++i) jet.update(list, 0.05f);
    EXPECT_TRUE(jet.isFinished());
}

TEST(HitGroundFx, GroundSetsCutShortSkipTheBurstsWithoutPictures) {
    // Soil without its clods (2..4), the city area with its flash only.
    ShotArt art(10, 6, {1, 2, 4, 5});
    RecordingList soil;
    EXPECT_NO_THROW(spawnHitGroundFx(1, nullptr, kHit, kDown, soil, nullptr));
    ASSERT_EQ(soil.added.size(), 3u);
    EXPECT_EQ(bursts(soil.added).size(), 2u);
    RecordingList city;
    EXPECT_NO_THROW(spawnHitGroundFx(0, nullptr, kHit, kDown, city, nullptr));
    ASSERT_EQ(city.added.size(), 2u);
    EXPECT_NE(as<CityAreaFlashFx>(city.added[0]), nullptr);
}

TEST(HitGroundFx, AnEmptyGroundSetMakesOnlyTheFinishedSpawner) {
    ShotArt none(10, 6, {0, 0, 0, 0});
    RecordingList desert;
    spawnHitGroundFx(3, nullptr, kHit, kDown, desert, nullptr);
    ASSERT_EQ(desert.added.size(), 1u);
    EXPECT_TRUE(desert.added[0]->isFinished());
}

namespace {

class GroundDraw : public ShotScene {
protected:
    void SetUp() override {
        ShotScene::SetUp();
        lookAt({0, 8, -60}, {0, 8, 0}, {0, 1, 0});
    }
    // Updates by dt, then flushes and draws the translucent pass on black.
    std::vector<D3DCOLOR> frame(QZCommonLib::AutonomousObjectList& list, float dt) {
        list.update(dt);
        list.flush();
        clear(0xFF000000);
        list.drawTranslucentAll();
        return pixels();
    }
};

}  // namespace

TEST_F(GroundDraw, EachKindShowsItsDustAboveTheHitAndNothingAfterItsLifetime) {
    using Spawn = void (*)(QZCommonLib::AutonomousObjectList&, const D3DXVECTOR3&, const D3DXVECTOR3&,
                           ICommandUnit*, QZCommonLib::HeightMap*);
    const Spawn kinds[] = {shotspawns::spawnCityAreaImpact, shotspawns::spawnSoilImpact,
                           shotspawns::spawnSnowyFieldImpact, shotspawns::spawnDesertImpact};
    const D3DXVECTOR3 hit(0, 0, 0);
    const D3DXVECTOR2 ground = project(hit);
    for (int kind = 0; kind < 4; ++kind) {
        for (const D3DXVECTOR3& shot : {shotspawns::kStraightDown, shotspawns::kGrazing}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " shot " << shot.x);
            seedEffectRandom(static_cast<uint32_t>(kind + 1));
            QZCommonLib::AutonomousObjectList list(64);
            kinds[kind](list, hit, shot, nullptr, nullptr);
            std::vector<D3DCOLOR> image;
            for (int i = 0; i < 3; ++i) image = frame(list, 0.05f);
            // Lit above the hit, within 20 units on either side.
            const ScreenRect above = boundsOf({hit + D3DXVECTOR3(-20, 20, 0), hit + D3DXVECTOR3(20, 0.5f, 0)});
            int litAbove = 0;
            for (int y = static_cast<int>(above.top); y < static_cast<int>(above.bottom); ++y)
                for (int x = static_cast<int>(above.left); x < static_cast<int>(above.right); ++x)
                    if (lit(at(image, x, y))) ++litAbove;
            EXPECT_GT(litAbove, 100);
            EXPECT_LT(above.bottom, ground.y);
            // Every table lasts 0.8 s; the jet's billboards start up to 0.1 s late.
            for (int i = 0; i < 30; ++i) image = frame(list, 0.05f);
            EXPECT_EQ(std::count_if(image.begin(), image.end(), [](D3DCOLOR c) { return lit(c); }), 0);
        }
    }
}
