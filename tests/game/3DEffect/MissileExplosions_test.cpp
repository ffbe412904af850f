// The missile blasts: their bursts as made at the first update (above water,
// in the shallows and deep), the shallow-deep line, the column of a hit on
// the ground, the ribbon trails' arcs, and what a water hit shows above and
// below the surface on the offscreen device.
#include "EffectScene.h"
#include "ExplosionArt.h"

#include "game/3DEffect/MissileExplosions.h"
#include "tests/support/GameDoubles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Only 0.1 long, not a unit vector like kUp; the burst rows expect it in this length.
const D3DXVECTOR3 kDown(0, -0.1f, 0);
const D3DXVECTOR3 kUp(0, 1, 0);
const float kGrey = 128 / 255.f;

}  // namespace

TEST(HitMissileExplosion, MakesSmokeRingColumnAndFlashOnceAndLivesFourSeconds) {
    ExplosionArt art;
    const D3DXVECTOR3 hit(5, 12, 7), along(0, 0, -1);
    FakeCommandUnit target;
    // The target stands at height 3 while the hit is at 12, so the column's expected place shows
    // whether it was taken from the unit or from the hit.
    target.position = {5, 3, 7};
    for (ICommandUnit* unit : {static_cast<ICommandUnit*>(&target), static_cast<ICommandUnit*>(nullptr)}) {
        SCOPED_TRACE(unit != nullptr ? "on a unit" : "on the ground");
        RecordingList list;
        // The direction goes in 7 long, while the rows below expect the ring and the ground column
        // along the unit vector.
        auto* blast = new HitMissileExplosion(nullptr, unit, nullptr, hit, along * 7.f);
        list.add(blast);
        // Clears the record of the blast itself, so list.added then holds only what the first
        // update made.
        list.takeAdded();
        list.update(0.01f);
        // On the ground the column rises from the impact along the impact direction.
        const D3DXVECTOR3 columnAt = unit != nullptr ? D3DXVECTOR3(5, 3, 7) : hit;
        // On a unit the column starts at the unit's position and goes straight up, whatever the
        // impact direction.
        const D3DXVECTOR3 columnAlong = unit != nullptr ? kUp : along;
        expectBursts(list.added,
                     {{"smoke", hit + kUp * 5, kDown, 2, 24, 13.125f, 7, 100, 25, 55, 18.75f, 22.5f, 22.5f, 11.25f,
                       6, 6, BurstExpect::kSmoke, 1, 10, 5, 15, 1000, false, 1},
                      {"ring", hit, along, 5, 24, 26.25f, 15, 50, 25, 27.5f, 18.75f, 22.5f, 22.5f, 11.25f, 6, 4,
                       BurstExpect::kSmoke, 0, 10, 5, 7.5f, 1000, false, 1},
                      {"column", columnAt, columnAlong, 5, 36, 125, 75, 40, 25, 40, 25, 25, 50, 6, 6, 3,
                       BurstExpect::kSmoke, kGrey, 30, 10, 40, 500, false, 1},
                      {"flash", hit, kDown, 2, 2, 1, 0, 225, 25, 225, 25, 25, 12.5f, 1, 10, 1,
                       BurstExpect::kFireSheet, -1, 17.5f, 1, 7.5f, 0, false, 1}});
        EXPECT_EQ(blast->trails().size(), 15u);
        // The first bursts are dropped from the record here, so the check after the loop proves
        // that the remaining updates make no more.
        list.takeAdded();
        int ticks = 1;
        // ticks starts at 1 for the update already run. The cap of 1000 stops the loop if the
        // blast never ends; four seconds at 0.01 s are 400 ticks, give or take one for rounding.
        while (!blast->isFinished() && ticks < 1000) {
            list.update(0.01f);
            ++ticks;
        }
        EXPECT_TRUE(burstsOf(list.added).empty());
        EXPECT_NEAR(ticks, 400, 1);
    }
}

TEST(GeneralHitExplosionInWater, ShallowAtMinusTwentyAndDeepJustBelow) {
    ExplosionArt art;
    const D3DXVECTOR3 along(1, 0, 0);
    // Shallow: 50 sprays from every second water trail, the surface smoke,
    // the flash in the translucent pass.
    {
        RecordingList list;
        // Exactly -20 still counts as shallow; the deep case below is only 0.01 lower, so the pair
        // pins the limit and the side it falls on.
        const D3DXVECTOR3 hit(3, -20, 4);
        auto* blast = new GeneralHitExplosionInWater(nullptr, nullptr, nullptr, hit, along);
        EXPECT_TRUE(blast->isShallow());
        list.add(blast);
        list.takeAdded();
        list.update(0.01f);
        std::vector<BurstExpect> rows;
        const std::vector<const Ignition*> bursts = burstsOf(list.added);
        // 50 sprays plus the surface smoke and the flash. It must hold before the loop indexes the
        // first 50.
        ASSERT_EQ(bursts.size(), 52u);
        for (int i = 0; i < 50; ++i) {
            // From one of points 2 to 5 of trail 2i as it stands at 0.01 s.
            const RibbonTrail& trail = blast->trails()[static_cast<size_t>(2 * i)];
            // pointAt() is asked for the same 0.01 s as the update, since the trail points move
            // with time. An origin within 1e-4 of a point matches it; -1 left over means none of
            // the four did.
            int found = -1;
            for (int k = 2; k <= 5; ++k) {
                const D3DXVECTOR3 d = bursts[static_cast<size_t>(i)]->origin() - trail.pointAt(k, 0.01f);
                if (D3DXVec3Length(&d) < 1e-4f) found = k;
            }
            EXPECT_NE(found, -1) << i;
            rows.push_back({"spray", bursts[static_cast<size_t>(i)]->origin(), {0, -1, 0}, 0, 20, 60, 36, 200, 50, 70,
                            37.5f, 0.3f, 0.1f, 0.1f, 10, 6, BurstExpect::kSmoke, 1, 10, 5, 10, 500, true, 1});
        }
        rows.push_back({"smoke", {3, 0, 4}, kDown, 2, 60, 13.125f, 7, 15, 25, 12.75f, 18.75f, 15.5f, 15.5f, 7.25f, 10,
                        6, BurstExpect::kSmoke, 235 / 255.f, 10, 5, 15, 1000, false, 1});
        rows.push_back({"flash", hit, kDown, 2, 2, 1, 0, 225, 25, 225, 25, 15, 22.5f, 1, 10, 1,
                        BurstExpect::kFireSheet, -1, 17.5f, 1, 7.5f, 0, false, 1});
        expectBursts(list.added, rows);
    }
    // Deep: the ring, the column and the flash, all in the main pass.
    {
        RecordingList list;
        const D3DXVECTOR3 hit(3, -20.01f, 4);
        auto* blast = new GeneralHitExplosionInWater(nullptr, nullptr, nullptr, hit, along);
        EXPECT_FALSE(blast->isShallow());
        list.add(blast);
        list.takeAdded();
        list.update(0.01f);
        expectBursts(list.added,
                     {{"ring", hit, along, 5, 24, 26.25f, 15, 50, 25, 27.5f, 18.75f, 22.5f, 22.5f, 11.25f, 6, 4,
                       BurstExpect::kSmoke, kGrey, 10, 5, 7.5f, 1000, false, 0},
                      {"column", hit, along, 5, 36, 125, 75, 40, 25, 40, 25, 25, 50, 6, 6, 3, BurstExpect::kSmoke,
                       kGrey, 30, 10, 40, 500, false, 0},
                      {"flash", hit, kDown, 2, 2, 1, 0, 225, 25, 225, 25, 15, 22.5f, 1, 10, 1,
                       BurstExpect::kFireSheet, -1, 17.5f, 1, 7.5f, 0, false, 0}});
    }
}

TEST(GeneralHitExplosionInWater, WithoutItsPicturesMakesNothingAndStillEnds) {
    ExplosionArt art(0, 0, 0);
    RecordingList list;
    auto* blast = new GeneralHitExplosionInWater(nullptr, nullptr, nullptr, {0, -5, 0}, {0, -1, 0});
    list.add(blast);
    for (int tick = 0; tick < 401; ++tick) list.update(0.01f);
    EXPECT_TRUE(burstsOf(list.added).empty());
    EXPECT_TRUE(blast->isFinished());
    // Bending and drawing without the ribbon picture touch nothing.
    list.flush();
}

TEST(RibbonTrail, TheFirstPointNeverMovesAndAtTimeZeroEveryPointIsOnItsArc) {
    seedEffectRandom(27);
    // Taken by value, because bending rewrites the points and the elements of the braced list are
    // const.
    for (std::vector<RibbonTrail> trails : {makeDebrisTrails({0, 5, 0}), makeWaterTrails({10, -3, 20})}) {
        for (const RibbonTrail& trail : trails)
            for (int k = 0; k < RibbonTrail::kPoints; ++k) expectNearVector(trail.points[k], trail.basePoints[k]);
        // Snapshots at rising times: the first point stays; the last moves on.
        for (float t : {0.f, 0.5f, 1.f, 3.f}) {
            bendRibbonTrails(trails, t, 1);
            for (const RibbonTrail& trail : trails) {
                expectNearVector(trail.points[0], trail.basePoints[0]);
                const D3DXVECTOR3 lastMoved = trail.points[9] - trail.basePoints[9];
                if (t > 0) {
                    EXPECT_GT(D3DXVec3Length(&lastMoved), 0.1f);
                }
            }
        }
        // Going back to 0 after 3 s must restore the base arc, which holds only if each bend
        // starts from basePoints and does not add to the points of the last one.
        bendRibbonTrails(trails, 0, 1);
        for (const RibbonTrail& trail : trails) {
            for (int k = 0; k < RibbonTrail::kPoints; ++k) expectNearVector(trail.points[k], trail.basePoints[k]);
            // The base arc: its horizontal steps keep the launch's heading.
            const D3DXVECTOR3 step = trail.basePoints[1] - trail.basePoints[0];
            // The cross product of the two horizontal directions; zero means that they are
            // parallel.
            EXPECT_NEAR(step.x * trail.launch.z - step.z * trail.launch.x, 0, 1e-3f);
        }
    }
}

TEST(RibbonTrail, KindsDrawTheirValuesInRange) {
    seedEffectRandom(5);
    const std::vector<RibbonTrail> debris = makeDebrisTrails({0, 5, 0});
    ASSERT_EQ(debris.size(), 15u);
    for (const RibbonTrail& trail : debris) {
        EXPECT_GE(trail.halfWidth, 1 - 1e-3f);
        EXPECT_LE(trail.halfWidth, 3 + 1e-3f);
        EXPECT_FLOAT_EQ(trail.brightness, 0xCC / 255.f);
        // 25 to 49 along 0.9 n + 0.1 up, n never pointing down.
        const float speed = D3DXVec3Length(&trail.launch);
        // With n level, the shortest case, the length is sqrt(0.9 * 0.9 + 0.1 * 0.1), about 0.906,
        // so the slowest launch is about 22.6 and clears the bound of 20.5. With n straight up the
        // length is 1, which gives the top speed of 49.
        EXPECT_GE(speed, 25 * 0.82f);
        EXPECT_LE(speed, 49.01f);
        EXPECT_GT(trail.launch.y, 0);
    }
    const std::vector<RibbonTrail> water = makeWaterTrails({100, -3, 0});
    ASSERT_EQ(water.size(), 100u);
    for (const RibbonTrail& trail : water) {
        EXPECT_GE(trail.halfWidth, 3 - 1e-3f);
        // The largest draw gives 7.00098, which the slack of 0.001 just admits.
        EXPECT_LE(trail.halfWidth, 7 + 1e-3f);
        EXPECT_GE(trail.brightness, 0.9f - 1e-6f);
        EXPECT_LE(trail.brightness, 0.99f + 1e-6f);
    }
}

TEST(RibbonTrail, AStraightUpLaunchHasAFiniteElevationOfNinetyDegrees) {
    // A vertical launch has no horizontal part to divide by, so a plain slope would not be finite;
    // the result must be pi / 2, whatever the vector's length.
    EXPECT_FLOAT_EQ(ribbonElevation({0, 1, 0}), 3.14159265f / 2);
    EXPECT_FLOAT_EQ(ribbonElevation({0, 0.2f, 0}), ribbonElevation({0, 1, 0}));
    for (const D3DXVECTOR3& d : {D3DXVECTOR3(0.9f, 0.1f, 0), D3DXVECTOR3(0, 0.46f, -0.72f)})
        EXPECT_TRUE(std::isfinite(ribbonElevation(d)));
}

namespace {

// A missile's water hit seen from the side, level with the surface 200 units
// away, on white pictures.
class WaterHitDrawing : public EffectScene {
protected:
    // The base class must set up first, because the pictures are made on its device.
    void SetUp() override {
        EffectScene::SetUp();
        art = std::make_unique<ExplosionArt>(3, 6, 3, [this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(
                d3d9test::makeTexture(device, 8, 8, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
        });
        lookAt({0, -20, -200}, {0, -20, 0}, {0, 1, 0});
    }
    // The effects go first, then the pictures, and the base class's scene last, so that nothing
    // outlives what it was made with. Members would otherwise be destroyed only after this method.
    void TearDown() override {
        list.reset();
        art.reset();
        EffectScene::TearDown();
    }
    // Lit pixels above and below the water line after 0.3 s, in the main and
    // in the translucent pass.
    struct Lit {
        int mainAbove = 0, mainBelow = 0, translucentAbove = 0, translucentBelow = 0, ribbonsAbove = 0,
            ribbonsBelow = 0;
    };
    Lit drawnAt(float height) {
        // The list is given the blast, yet the raw pointer is used again for the ribbons, so the
        // blast must not have ended by 0.3 s.
        auto* blast = new GeneralHitExplosionInWater(nullptr, nullptr, nullptr, {0, height, 0}, {0, 1, 0});
        list->add(blast);
        for (int tick = 0; tick < 30; ++tick) list->update(0.01f);
        list->flush();
        const int water = static_cast<int>(project({0, 0, 0}).y);
        Lit lit;
        auto count = [&](int& above, int& below) {
            const std::vector<D3DCOLOR> image = pixels();
            // Rows count downwards, so a smaller y is higher up; the two rows just over the water
            // line count as below. lit is qualified because the local result of that name hides
            // the function.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (EffectScene::lit(at(image, x, y))) ++(y < water - 2 ? above : below);
        };
        clear(0xFF000000);
        device->BeginScene();
        list->drawAll();
        device->EndScene();
        count(lit.mainAbove, lit.mainBelow);
        clear(0xFF000000);
        device->BeginScene();
        list->drawTranslucentAll();
        device->EndScene();
        count(lit.translucentAbove, lit.translucentBelow);
        clear(0xFF000000);
        device->BeginScene();
        blast->drawTranslucent();
        device->EndScene();
        count(lit.ribbonsAbove, lit.ribbonsBelow);
        return lit;
    }

    std::unique_ptr<ExplosionArt> art;
    std::unique_ptr<RecordingList> list = std::make_unique<RecordingList>();
};

}  // namespace

TEST_F(WaterHitDrawing, AShallowHitThrowsWaterAboveTheSurface) {
    const Lit lit = drawnAt(-5);
    EXPECT_GT(lit.translucentAbove, 2000);
    EXPECT_EQ(lit.mainAbove + lit.mainBelow, 0);
    // The ribbons alone: droplets thrown up from the surface.
    EXPECT_GT(lit.ribbonsAbove, 500);
}

TEST_F(WaterHitDrawing, ADeepHitRaisesItsColumnInTheMainPassUnderTheSurface) {
    const Lit lit = drawnAt(-60);
    EXPECT_GT(lit.mainBelow, 2000);
    EXPECT_EQ(lit.mainAbove, 0);
    EXPECT_EQ(lit.translucentAbove + lit.translucentBelow, 0);
    EXPECT_EQ(lit.ribbonsAbove + lit.ribbonsBelow, 0);
}

TEST(RibbonTrail, WaterTrailsDrawOriginsFirstThenArcsThenCellsThenWidths) {
    seedEffectRandom(99);
    const std::vector<RibbonTrail> trails = makeWaterTrails({0, -3, 0});
    // The same seed is set again, so that the draws below replay the ones makeWaterTrails() used.
    // One draw too many or too few shifts every value after it.
    seedEffectRandom(99);
    auto draw = [] { return effectRandom().next(); };
    // Gives -2047 to 2048. Times 0.0029311187 this spreads the origins about 6 units to each side
    // in x and z.
    auto centred = [&] { return static_cast<float>((draw() & 4095) - 2047); };
    D3DXVECTOR3 origins[100];
    for (D3DXVECTOR3& o : origins) {
        o.x = centred() * 0.0029311187f;
        o.z = centred() * 0.0029311187f;
        // The trails start at the surface although the hit given is at -3.
        o.y = 0;
    }
    D3DXVECTOR3 launches[100];
    for (D3DXVECTOR3& launch : launches) {
        D3DXVECTOR3 n;
        n.x = centred();
        // 0 to 2047, so n never points down; the speed drawn after it is 40 to 49.
        n.y = static_cast<float>(draw() % 2048);
        n.z = centred();
        launch = (unitOf(n) * 0.8f + D3DXVECTOR3(0, 0.2f, 0)) * static_cast<float>(draw() % 10 + 40);
    }
    float brightness[100];
    for (float& b : brightness) {
        // Two draws come before each brightness; their values are not compared, but skipping them
        // would put the sequence out of step.
        draw();
        draw();
        b = static_cast<float>(draw() % 10) * 0.01f + 0.9f;
    }
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        // The widths come last, one draw for each trail, so centred() must run exactly once per
        // turn and in trail order. A draw of 0 gives -2047 and a half width of 3.
        EXPECT_NEAR(trails[static_cast<size_t>(i)].halfWidth, centred() * 0.0009770396f + 5, 1e-5f);
        EXPECT_FLOAT_EQ(trails[static_cast<size_t>(i)].brightness, brightness[i]);
        // Launched along 0.8 n + 0.2 up; a tenth of a second along the arc from its origin.
        const RibbonTrail& trail = trails[static_cast<size_t>(i)];
        expectNearVector(trail.launch, launches[i], 1e-3f);
        // At 0.1 s the fall is 0.5 * 9.8 * 0.1 * 0.1 = 0.049, which is taken off the rise.
        const float e = trail.elevation, speed = D3DXVec3Length(&trail.launch);
        expectNearVector(trail.basePoints[0],
                         origins[i] + D3DXVECTOR3(trail.launch.x * std::cos(e) * 0.1f,
                                                  speed * std::sin(e) * 0.1f - 0.049f,
                                                  trail.launch.z * std::cos(e) * 0.1f),
                         1e-3f);
    }
}
