// Unit explosions: the spawn schedule in 3D and on the 2D map, the core's
// shock front, the fire lines' counts and their own clocks, the manager run
// without the parameter sets, and the 2D square seen from above.
#include "EffectScene.h"
#include "HitArt.h"
#include "PlainScene.h"
#include "UnitFxArt.h"

#include "game/3DEffect/BattleMode2DExplosion.h"
#include "game/3DEffect/CoreExplosion.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/FireLine.h"
#include "game/3DEffect/UnitExplosionEffectManager.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

// Runs explosion managers and single effects by hand with fixed time steps, on white art and the
// resource's parameter sets. What a manager spawns goes into a recording list, whose contents the
// tests compare by type and order. Effects under test are mostly built directly and updated with a
// small scratch list instead.
class UnitExplosion : public EffectScene {
protected:
    // The base set-up comes first because the picture lambda uses its device.
    void SetUp() override {
        EffectScene::SetUp();
        art = std::make_unique<UnitFxArt>([this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(
                d3d9test::makeTexture(device, 8, 8, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
        });
        resource().setupParams();
    }
    // Application holds a raw pointer to the fixture's preference, so it is cleared before
    // anything goes. The list follows, then the art, whose destructor releases the explosion
    // resource and empties the store, and the scene goes last.
    void TearDown() override {
        Application::setPreference(nullptr);
        list.reset();
        art.reset();
        EffectScene::TearDown();
    }
    static UnitExplosionResource& resource() { return *UnitExplosionResource::getInstance(); }
    // Application is handed a bare pointer, so the fixture keeps the Preference alive for the rest
    // of the test.
    void battleMode(int mode) {
        preference = std::make_unique<Preference>(".");
        preference->setBattleMode(mode);
        Application::setPreference(preference.get());
    }
    // The kinds added since the last call, in order.
    std::vector<const std::type_info*> added() {
        // typeid of the dereferenced pointer gives the object's dynamic type, so a spawn is
        // recognised by its class without access to the instance.
        std::vector<const std::type_info*> kinds;
        for (QZCommonLib::AutonomousObject* object : list->takeAdded()) kinds.push_back(&typeid(*object));
        return kinds;
    }

    std::unique_ptr<UnitFxArt> art;
    std::unique_ptr<Preference> preference;
    std::unique_ptr<RecordingList> list = std::make_unique<RecordingList>();
};

using Kinds = std::vector<const std::type_info*>;

}  // namespace

// The steps bracket each spawn time: the core is out by 0.03 s, the radial lines come after that
// and by 0.06 s, the crawl lines after that and by 0.095 s. The manager finishes with its last
// spawn, not when the effects end.
TEST_F(UnitExplosion, TheScheduleSpawnsCoreRadialAndCrawlLinesOrOneSquareOnTheMap) {
    {
        UnitExplosionEffectManager manager({0, 0, 0});
        EXPECT_TRUE(manager.isListOwned());
        manager.update(*list, 0.03f);
        EXPECT_EQ(added(), Kinds{&typeid(CoreExplosion)});
        manager.update(*list, 0.03f);
        EXPECT_EQ(added(), Kinds{&typeid(RadialFireLine)});
        EXPECT_FALSE(manager.isFinished());
        manager.update(*list, 0.035f);
        EXPECT_EQ(added(), Kinds{&typeid(CrawlFireLine)});
        EXPECT_TRUE(manager.isFinished());
    }
    {
        UnitExplosionEffectManager manager({0, 0, 0});
        // One long step passes all three spawn times; none may be skipped and their order must
        // hold.
        manager.update(*list, 0.1f);
        // The extra parentheses keep the macro from splitting its argument at the commas inside
        // the braces.
        EXPECT_EQ(added(), (Kinds{&typeid(CoreExplosion), &typeid(RadialFireLine), &typeid(CrawlFireLine)}));
        EXPECT_TRUE(manager.isFinished());
    }
    battleMode(0);
    // Checks that the preference took the mode before the spawn below is blamed on it.
    ASSERT_EQ(preference->getBattleMode(), 0);
    UnitExplosionEffectManager manager({0, 0, 0});
    manager.update(*list, 0.01f);
    EXPECT_EQ(added(), Kinds{&typeid(BattleMode2DExplosion)});
    EXPECT_TRUE(manager.isFinished());
}

// The expected values fit a radius of 80t - 16t², from the two numbers given to the constructor:
// the peak is at 80 / 32 = 2.5 s with 200 - 100 = 100, and at 5 s it is 400 - 400 = 0.
TEST_F(UnitExplosion, TheShockFrontPeaksAt100AfterTwoAndAHalfSecondsAndIsGoneAtFive) {
    // The ray count and the billboards' places and sizes are random, so they are checked as
    // ranges; the seed makes a failure repeatable.
    seedEffectRandom(11);
    CoreExplosion core({0, 0, 0}, 80, 16);
    EXPECT_EQ(core.centre(), D3DXVECTOR3(0, 5, 0));
    EXPECT_GE(core.rays(), 3);
    EXPECT_LE(core.rays(), 6);
    for (const BillboardParticle& p : core.particles()) {
        const D3DXVECTOR3 out = p.position - core.centre();
        EXPECT_LE(D3DXVec3Length(&out), 9.f);
        EXPECT_GE(p.size, 25);
        EXPECT_LE(p.size, 35);
    }
    QZCommonLib::AutonomousObjectList scratch(4);
    float peak = 0, peakAt = 0;
    // 500 steps of 0.01 s cover the front's whole life of 5 s.
    for (int i = 1; i <= 500; ++i) {
        core.update(scratch, 0.01f);
        if (core.shockRadius() > peak) {
            peak = core.shockRadius();
            peakAt = core.elapsedTime();
        }
        if (i == 1) {
            // The front covers the whole cluster in its first moments.
            for (size_t k = 0; k < core.particles().size(); ++k) {
                const D3DXVECTOR3 out = core.particles()[k].position - core.centre();
                // One step of 0.01 s at 80 a second puts the front about 0.8 from the centre, so a
                // billboard is lit exactly when it lies that close.
                EXPECT_EQ(core.ignited(k), D3DXVec3Length(&out) <= 0.8f) << k;
            }
        }
    }
    EXPECT_NEAR(peak, 100, 0.01f);
    // The peak is sampled once per step, so rounding may place it one step of 0.01 s early or
    // late.
    EXPECT_NEAR(peakAt, 2.5f, 0.011f);
    EXPECT_NEAR(core.shockRadius(), 0, 0.01f);
    EXPECT_TRUE(core.isFinished());
}

// The counts are drawn at random in the constructors, so twenty seeds are tried and each must stay
// inside the ranges.
TEST_F(UnitExplosion, FireLineCountsStayWithinTheirParameterSets) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        seedEffectRandom(seed);
        RadialFireLine radial({0, 0, 0}, *resource().radialParams, *resource().fireAnimation);
        CrawlFireLine crawl({0, 0, 0}, *resource().crawlParams, *resource().fireAnimation);
        EXPECT_GE(radial.lines(), 10);
        EXPECT_LE(radial.lines(), 15);
        EXPECT_GE(crawl.lines(), 6);
        EXPECT_LE(crawl.lines(), 8);
        EXPECT_EQ(radial.particles().size(), static_cast<size_t>(radial.lines() * 50));
        EXPECT_EQ(crawl.particles().size(), static_cast<size_t>(crawl.lines() * 32));
        for (int m = 0; m < radial.lines(); ++m) {
            // A line's direction is not a unit vector: its length is 200, the distance the front
            // covers in a second.
            EXPECT_NEAR(D3DXVec3Length(&radial.lineDirection(m)), 200, 1e-2f);
            EXPECT_GT(radial.lineDirection(m).y, 0);  // radial lines rise
        }
        // Spacing: (10 + 7u) / 200 / n.
        EXPECT_GT(radial.spacing() * 200 * radial.lines(), 10);
        // Multiplying by 200 and the line count leaves 10 + 7u, so one pair of bounds serves for
        // any count. With 10 lines the spacing itself lies between 0.005 and 0.0085.
        EXPECT_LE(radial.spacing() * 200 * radial.lines(), 17 + 1e-3f);
    }
}

TEST_F(UnitExplosion, AFireFrontRunsOutAlongEachLineAndLitBillboardsShowAfterTheirDelay) {
    seedEffectRandom(4);
    RadialFireLine radial({0, 0, 0}, *resource().radialParams, *resource().fireAnimation);
    QZCommonLib::AutonomousObjectList scratch(4);
    for (int tick = 1; tick <= 30; ++tick) {
        radial.update(scratch, 0.01f);
        // After 10 ticks the front is 200 * 0.1 = 20 units out. The explosion sits at the origin,
        // so the length of a billboard's start is its distance along the line.
        const float front = 200 * radial.elapsedTime();
        for (size_t k = 0; k < radial.particles().size(); ++k) {
            const BillboardParticle& p = radial.particles()[k];
            // Unlit billboards stay where they were placed.
            if (!radial.ignited(k)) {
                EXPECT_GT(D3DXVec3Length(&p.start), front - 1e-3f) << k;
                EXPECT_EQ(p.position, p.start);
            }
            // Being lit is not enough to show: a lit billboard whose age is still negative is
            // waiting out its delay and stays hidden.
            EXPECT_EQ(p.visible, radial.ignited(k) && p.age >= 0) << k;
        }
    }
}

// Both effects are built from the same shared animation, so this fails if they advance one common
// clock.
TEST_F(UnitExplosion, TwoExplosionsSideBySidePlayTheirFramesOnTheirOwnClocks) {
    RadialFireLine first({0, 0, 0}, *resource().radialParams, *resource().fireAnimation);
    QZCommonLib::AutonomousObjectList scratch(4);
    // The fire table has two frames of 0.3 s. These 30 steps bring the first explosion to the edge
    // of its second frame, and its last step below takes it to 0.31 s, past the edge, while the
    // second explosion stands at 0.01 s.
    for (int i = 0; i < 30; ++i) first.update(scratch, 0.01f);
    RadialFireLine second({50, 0, 0}, *resource().radialParams, *resource().fireAnimation);
    second.update(scratch, 0.01f);
    first.update(scratch, 0.01f);
    EXPECT_NEAR(first.animation().clock(), 0.31f, 1e-4f);
    EXPECT_NEAR(second.animation().clock(), 0.01f, 1e-4f);
    EXPECT_EQ(first.animation().currentFrame(), 1u);
    EXPECT_EQ(second.animation().currentFrame(), 0u);
    // The master is never advanced.
    EXPECT_EQ(resource().fireAnimation->clock(), 0);
}

// Missing sets must not stall the manager: it skips both kinds of fire line and still finishes on
// schedule.
TEST_F(UnitExplosion, WithoutTheParameterSetsOnlyTheCoreIsMade) {
    resource().release();
    EXPECT_FALSE(resource().radialParams);
    EXPECT_FALSE(resource().coreAnimation);
    // Capturing starts before the manager is made, so a message from its constructor would be
    // caught as well as one from its updates.
    testing::internal::CaptureStderr();
    UnitExplosionEffectManager manager({0, 0, 0});
    manager.update(*list, 0.05f);
    manager.update(*list, 0.05f);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(added(), Kinds{&typeid(CoreExplosion)});
    EXPECT_TRUE(manager.isFinished());
    EXPECT_NE(said.find("not set up"), std::string::npos);
    // The first and last places found are the same, so the message was written once although two
    // kinds of line were skipped.
    EXPECT_EQ(said.find("not set up"), said.rfind("not set up"));
    // The core has its animation from the store all the same.
    CoreExplosion core({0, 0, 0}, 80, 16);
    // Releasing the resource leaves the store filled, and its core table has two frames of 0.25 s.
    EXPECT_NEAR(core.animation().totalLength(), 0.5f, 1e-6f);
    EXPECT_EQ(core.animation().sheets().size(), 2u);
}

TEST_F(UnitExplosion, TheMapSquareCovers128UnitsAtGroundLevelSeenFromAbove) {
    // The view looks down the y axis, so the up vector lies along z; one along y would be almost
    // parallel to the view.
    lookAt({30, 200, 20.01f}, {30, 0, 20}, {0, 0, 1});
    clear(0xFF000000);
    drawPlainScene(device);
    // This picture, taken before the square is drawn, is the reference for the comparison below.
    const std::vector<D3DCOLOR> plain = pixels();

    BattleMode2DExplosion square({30, 77, 20});  // the height is ignored
    square.onSnapshot();
    clear(0xFF000000);
    device->BeginScene();
    square.drawLate();
    device->EndScene();
    const std::vector<D3DCOLOR> image = pixels();
    // The square reaches 64 units each way from its centre: x from -34 to 94 and z from -44 to 84,
    // at height 0 despite the 77 passed in.
    EXPECT_LT(coverageMisses(image, boundsOf({{30 - 64, 0, 20 - 64}, {30 + 64, 0, 20 + 64}})), 40);

    clear(0xFF000000);
    // Drawing the plain scene again must give the same pixels, which shows that the square left no
    // device state behind that alters later drawing.
    drawPlainScene(device);
    EXPECT_EQ(pixels(), plain);

    QZCommonLib::AutonomousObjectList scratch(4);
    // The life is 1 s, the length of the two-cell table: at 0.6 s the second cell is showing, and
    // 0.4 s more ends it.
    square.update(scratch, 0.6f);
    EXPECT_FALSE(square.isFinished());
    square.update(scratch, 0.4f);
    EXPECT_TRUE(square.isFinished());
}
