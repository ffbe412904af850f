/*
 * Launches homing and straight missiles, steps them by hand and checks their path, their flame,
 * the effects they leave and the result the shooter is told. A flight goes through phase 0 at
 * launch, 1 in the boost, 2 in the glide and 3 in the cruise, so a test has to bring its missile
 * to the phase it examines before it measures. The effects gather in an object list, where the
 * particle count picks out each kind of burst. Tests that count explosions case by case use a new
 * list for each case. The effects' random draws are seeded for each test, so a flight repeats
 * exactly.
 */
#include "game/units/Missile2.h"

#include "tests/support/BulletFlight.h"

#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/Ignition.h"
#include "game/3DEffect/MissileExplosions.h"
#include "game/units/BulletFactories.h"
#include "game/units/CannonBullet.h"
#include "game/units/CannonBullet180mm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The bursts tell each other apart by their particle counts.
constexpr uint32_t kBoost = 50, kCruisePuff = 16, kSpray = 15, kColumn = 500;

// Works on its own copy, so the caller's velocity keeps its length.
D3DXVECTOR3 unitOf(D3DXVECTOR3 v) {
    QZCommonLib::normalizeSafe(&v);
    return v;
}

// Both vectors have to be of unit length, as the dot product is taken for the cosine. The clamp is
// for rounding: a product a hair above 1 would make acos return a value that is not a number, and
// the comparisons would fail for parallel vectors.
float degreesBetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::acos(std::clamp(D3DXVec3Dot(&a, &b), -1.f, 1.f)) * 57.29578f;
}

bool finite(const D3DXVECTOR3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class MissileFlight : public BulletFlight {
protected:
    // The test framework makes a new fixture for each test, so the draws do not depend on which
    // tests ran before.
    MissileFlight() { seedEffectRandom(7); }

    // The velocity is the full one; the missile itself cuts it to a sixth. The caller owns the
    // missile, and the target may be null for a flight without homing. Side mode 1 is the ordinary
    // shot, 3 a miss that still homes at first.
    std::unique_ptr<Missile2> launch(const D3DXVECTOR3& from, const D3DXVECTOR3& velocity, ICommandUnit* target,
                                     bool straight = false, int32_t mode = 1) {
        std::unique_ptr<Missile2> missile;
        if (straight)
            missile = std::make_unique<StraightMissile>(&shooter, weapon, from, velocity, target);
        else
            missile = std::make_unique<Missile2>(&shooter, weapon, from, velocity, target, false);
        // Set before the first update, so that the whole flight is under this mode.
        missile->setSideMode(mode);
        return missile;
    }
    // Flies until the cruise has begun.
    void toCruise(Missile2& missile, float dt = 0.01f) {
        while (!missile.isFinished() && missile.getPhase() != 3) missile.update(list, dt);
    }
    // The pointers are borrowed from the list, which has to outlive their use. They come in the
    // list's order, which the tests take as the order of creation.
    std::vector<Ignition*> bursts(uint32_t count) const {
        std::vector<Ignition*> found;
        for (Ignition* burst : list.all<Ignition>())
            if (burst->param().count == count) found.push_back(burst);
        return found;
    }
};

TEST_F(MissileFlight, LeavesAtASixthOfItsSpeedLiftedFiftyUnlessStraight) {
    struct Case {
        bool straight;
        D3DXVECTOR3 expected;
    };
    // From (60, 0, -600) a sixth is (10, 0, -100). The lift of 50 is added after the division, and
    // to the missile that is not straight.
    for (const Case& c : {Case{false, {10, 50, -100}}, Case{true, {10, 0, -100}}}) {
        const auto missile = launch({0, 10, 0}, {60, 0, -600}, nullptr, c.straight);
        EXPECT_EQ(missile->getVelocity(), c.expected) << c.straight;
        EXPECT_EQ(missile->getLaunchVelocity(), c.expected);
        EXPECT_EQ(missile->getPhase(), 0);
    }
}

TEST_F(MissileFlight, TheFlameGrowsInTheBoostHoldsInTheGlideAndSettlesToTheCruiseCaps) {
    const auto missile = launch({0, 10, 0}, {0, 0, -600}, nullptr, true);
    // The boost: updates 2 to 11 grow it by 1.5 each (the first one only
    // sets the phase); cone 3's length and every radius reach their caps.
    // Steps of 0.015 s keep every age clear of the phase bounds.
    while (missile->getAge() < Missile2::kGlideStart - 0.015f) missile->update(list, 0.015f);
    // The loop stops less than one step short of the glide, so this is the last update of the
    // boost and the next one crosses the bound.
    EXPECT_EQ(missile->getPhase(), 1);
    missile->update(list, 0.015f);
    EXPECT_EQ(missile->getPhase(), 2);
    const float boostLengths[3] = {15, 15, 10}, boostRadii[3] = {1, 1.3f, 1.5f};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(missile->getFlameLength(c), boostLengths[c], 1e-4) << c;
        EXPECT_NEAR(missile->getFlameRadius(c), boostRadii[c], 1e-6) << c;
    }
    // toCruise returns right after the update that sets phase 3, and that update does not yet grow
    // the flame. The lengths read here are therefore still those of the boost.
    toCruise(*missile);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(missile->getFlameLength(c), boostLengths[c], 1e-4) << "glide " << c;
    // The first cruise update grows at 10 a second; the radii above their
    // caps drop to them at once.
    missile->update(list, 0.01f);
    const float cruiseRadii[3] = {0.5f, 0.8f, 1};
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(missile->getFlameLength(c), boostLengths[c] + 0.1f, 1e-4) << c;
        EXPECT_NEAR(missile->getFlameRadius(c), cruiseRadii[c], 1e-6) << c;
    }
    // Three seconds at 10 a second allow a growth of 30. The longest way, from about 15 to 32,
    // needs 1.7 s, so each cone has reached its cap and stays there.
    for (int i = 0; i < 300; ++i) missile->update(list, 0.01f);
    const float cruiseLengths[3] = {30, 32, 20};
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(missile->getFlameLength(c), cruiseLengths[c], 1e-6) << c;
}

TEST_F(MissileFlight, TheGlideSlowsTheMissileAndDropsItUnlessStraight) {
    for (bool straight : {false, true}) {
        SCOPED_TRACE(straight);
        const auto missile = launch({0, 10, 0}, {0, 0, -600}, nullptr, straight);
        float glideStartAge = -1, glideStartY = 0;
        // Stops short of the cruise bound, so that a cruise update cannot slip into the glide's
        // checks.
        while (missile->getAge() < Missile2::kCruiseStart - 0.02f) {
            const D3DXVECTOR3 before = missile->getVelocity();
            const float yBefore = missile->getPosition().y;
            missile->update(list, 0.01f);
            if (missile->getPhase() != 2) continue;
            // v loses 2 v dt each update.
            EXPECT_NEAR(missile->getVelocity().z, before.z * 0.98f, 1e-3);
            // The first glide update sets the reference: the height from before it and the age
            // from after it. The time of fall is thus 0 in that update and grows from the next one
            // on.
            if (glideStartAge < 0) {
                glideStartAge = missile->getAge();
                glideStartY = yBefore;
            }
            const float t = missile->getAge() - glideStartAge;
            const float fall = straight ? 0 : 4.9f * t * t;
            // The height is worked out anew from the glide's start at each update and then moved
            // by a single step of the velocity. The steps do not add up, so the lifted missile
            // stops climbing: 0.1 s into the glide the fall is 4.9 x 0.01 = 0.049.
            EXPECT_NEAR(missile->getPosition().y, glideStartY - fall + missile->getVelocity().y * 0.01f, 1e-3);
        }
        // Without a glide the loop would have checked nothing; this makes such a flight fail.
        EXPECT_GT(glideStartAge, 0);
        if (straight) {
            EXPECT_EQ(missile->getPosition().y, 10);
        }
    }
}

TEST_F(MissileFlight, UnderWaterItMakesNoFireOrSmokeAndSplashesAtEveryCrossing) {
    // A straight missile rising slowly from 2 below the surface, homing on a
    // target under the water ahead: it surfaces in the glide and dives again
    // in the cruise.
    groundAt(-300);
    // The target lies deep enough to draw the missile back under the surface, and the ground far
    // below it keeps the terrain out of the way.
    SphereUnit& target = place(1, {0, -60, -600});
    const auto missile = launch({0, -2, 0}, {0, 60, -600}, &target, true);
    fly(*missile, 0.01f, 2000);
    ASSERT_TRUE(missile->isFinished());
    // The boost takes place under water, so its burst is left out for good: surfacing later does
    // not make up for it.
    EXPECT_TRUE(bursts(kBoost).empty());
    ASSERT_FALSE(bursts(kCruisePuff).empty());
    for (const Ignition* puff : bursts(kCruisePuff)) EXPECT_GE(puff->origin().y, 0);
    // Two crossings, two splashes: the spray at the surface and the column
    // below it, each at the bullet's x and z.
    const auto sprays = bursts(kSpray), columns = bursts(kColumn);
    // Exactly two of each also shows that a splash belongs to the crossing and is not repeated
    // while the missile stays on one side.
    ASSERT_EQ(sprays.size(), 2u);
    ASSERT_EQ(columns.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sprays[i]->origin().y, 0);
        EXPECT_EQ(columns[i]->origin().y, -5);
        EXPECT_EQ(sprays[i]->mode(), Ignition::kAllAround);
        EXPECT_EQ(columns[i]->mode(), Ignition::kWideConeBack);
        EXPECT_FLOAT_EQ(columns[i]->origin().z, sprays[i]->origin().z);
    }
    // The missile flies along -z, so the second crossing lies at the smaller z.
    EXPECT_LT(sprays[1]->origin().z, sprays[0]->origin().z);
}

TEST_F(MissileFlight, ALaunchAboveTheWaterBurstsOnceAndPuffsInTheCruiseAtMostEvery25Milliseconds) {
    const auto missile = launch({0, 10, 0}, {0, 0, -600}, nullptr, true);
    for (int i = 0; i < 100; ++i) missile->update(list, 0.01f);  // 1 s
    ASSERT_EQ(bursts(kBoost).size(), 1u);
    EXPECT_EQ(bursts(kBoost)[0]->mode(), Ignition::kWideConeBack);
    // The cruise from 0.46 s: a puff at every update that finds 0.025 s passed.
    const auto puffs = bursts(kCruisePuff);
    // The cruise takes up about 0.54 s of the second. In steps of 0.01 s the wait of 0.025 s is
    // first over at the third update, so a puff comes every 0.03 s: 18 of them, with one either
    // way for rounding at the bounds.
    EXPECT_GE(puffs.size(), 17u);
    EXPECT_LE(puffs.size(), 19u);
    EXPECT_EQ(puffs[0]->mode(), Ignition::kNarrowConeBack);
    EXPECT_TRUE(bursts(kSpray).empty());
}

TEST_F(MissileFlight, TheExplosionIsUnderwaterForAUnitMoreThanTwelveBelowTheSurface) {
    struct Case {
        float y;
        bool inWater;
    };
    // The limit itself still gives the explosion in air: -12 is not deep enough, -13 is.
    for (const Case& c : {Case{0, false}, Case{-12, false}, Case{-13, true}}) {
        SCOPED_TRACE(c.y);
        KeepingObjectList hits;
        SphereUnit& foe = place(1, {0, c.y, -50});
        // Launched level with the target and straight, so neither the lift nor the glide's drop
        // can carry it past.
        const auto missile = launch({0, c.y, 0}, {0, 0, -600}, &foe, true);
        for (int i = 0; i < 200 && !missile->isFinished(); ++i) missile->update(hits, 0.01f);
        ASSERT_TRUE(missile->isFinished());
        // The result 2 stands for a unit hit, as against 4 for the terrain in the next test. The
        // damage comes once, as a direct hit and not as a blast.
        EXPECT_EQ(shooter.lastShotResult, 2);
        EXPECT_EQ(foe.damageCalls, 1);
        EXPECT_FALSE(foe.lastBlast);
        EXPECT_EQ(hits.countOf<GeneralHitExplosionInWater>(), c.inWater ? 1 : 0);
        EXPECT_EQ(hits.countOf<HitMissileExplosion>(), c.inWater ? 0 : 1);
        foe.active = false;  // out of the next case's way
    }
}

TEST_F(MissileFlight, OnTheGroundItExplodesByItsOwnHeightAndReportsTheTerrain) {
    struct Case {
        float ground;
        bool inWater;
    };
    for (const Case& c : {Case{5, false}, Case{-30, true}}) {
        SCOPED_TRACE(c.ground);
        groundAt(c.ground);
        KeepingObjectList hits;
        // Straight, because the lift would spoil the dive: -300 / 6 gives -50 downwards, which a
        // lift of 50 would cancel exactly.
        const auto missile = launch({0, c.ground + 20, 0}, {0, -300, -600}, nullptr, true);
        for (int i = 0; i < 200 && !missile->isFinished(); ++i) missile->update(hits, 0.01f);
        ASSERT_TRUE(missile->isFinished());
        EXPECT_EQ(shooter.lastShotResult, 4);
        // The missile ends at the ground's height, not at the point below it that its last step
        // would have reached.
        EXPECT_NEAR(missile->getPosition().y, c.ground, 1e-3);
        EXPECT_EQ(hits.countOf<GeneralHitExplosionInWater>(), c.inWater ? 1 : 0);
        EXPECT_EQ(hits.countOf<HitMissileExplosion>(), c.inWater ? 0 : 1);
    }
}

TEST_F(MissileFlight, AMissFiredInModeThreeHomesUntilWithin120ThenFliesStraightOn) {
    // Set 80 to the side, so that homing shows as a turn and a missile that only flies straight
    // cannot pass the test.
    SphereUnit& foe = place(1, {80, 10, -400});
    const auto missile = launch({0, 10, 0}, {0, 0, -600}, &foe, true, 3);
    D3DXVECTOR3 whenEnded{0, 0, 0};
    bool turned = false;
    // Mode 3 turns into 4 by itself when the missile comes near; the loop ends there, or when the
    // missile ends first, which the check of the mode then reports.
    while (!missile->isFinished() && missile->getSideMode() == 3) {
        const D3DXVECTOR3 before = missile->getVelocity();
        missile->update(list, 0.01f);
        turned = turned || degreesBetween(unitOf(before), unitOf(missile->getVelocity())) > 0.01f;
    }
    ASSERT_EQ(missile->getSideMode(), 4);
    EXPECT_TRUE(turned);
    EXPECT_LT(distanceBetween(missile->getPosition(), foe.position), 120 + 2);
    whenEnded = missile->getVelocity();
    fly(*missile, 0.01f, 5000);
    ASSERT_TRUE(missile->isFinished());
    // Compared exactly: once in mode 4 the direction is not touched again, even by a rounding
    // error.
    EXPECT_EQ(unitOf(missile->getVelocity()), unitOf(whenEnded));
    // No unit test in modes 3 and 4: it passes the target.
    EXPECT_EQ(foe.damageCalls, 0);
    // How the flight ends is left open, as long as it is not reported as a unit hit.
    EXPECT_NE(shooter.lastShotResult, 2);
}

TEST_F(MissileFlight, AJammedTargetIsNotFollowedUntilTheJammingEnds) {
    FakeCardEffects effects;
    effects.guidanceJammed = true;
    SphereUnit& foe = place(1, {300, 10, -300});
    foe.cardEffects = &effects;
    const auto missile = launch({0, 10, 0}, {0, 0, -600}, &foe, true);
    toCruise(*missile);
    // Twenty cruise updates with the target well to the side would turn an unjammed missile
    // clearly; here the direction has to stay exactly as launched.
    for (int i = 0; i < 20; ++i) missile->update(list, 0.01f);
    EXPECT_EQ(unitOf(missile->getVelocity()), D3DXVECTOR3(0, 0, -1));
    effects.guidanceJammed = false;
    missile->update(list, 0.01f);
    // The jamming is looked up at each update and not remembered: the first one after it ends
    // already turns the missile by about 3 degrees or more.
    EXPECT_GT(unitOf(missile->getVelocity()).x, 0.05f);
}

// Opposite directions are the awkward case of homing, as they have no single plane to turn in. A
// turn built from their cross product would start from a zero vector, hence the checks for finite
// values.
TEST_F(MissileFlight, ATargetStraightBehindTurnsNothingAndTheMissileEndsWithinItsRange) {
    weapon.maxRange = 300;
    SphereUnit& behind = place(1, {0, 10, 300});
    const auto missile = launch({0, 10, 0}, {0, 0, -600}, &behind, true);
    // Up to the range the arc of opposite directions (a half turn) is blended
    // away entirely: it flies straight on (to within the rounding of |cos|).
    while (distanceBetween(missile->getPosition(), {0, 10, 0}) < weapon.maxRange) {
        missile->update(list, 0.01f);
        ASSERT_LT(degreesBetween(unitOf(missile->getVelocity()), D3DXVECTOR3(0, 0, -1)), 0.1f);
    }
    // Past it the range drop bends the path off the line, and the homing
    // swings it round; it still ends, short of three ranges, with every
    // value finite.
    float farthest = 0;
    // The bound on the updates turns a missile that circles for ever into a failed test instead of
    // an endless one.
    for (int i = 0; i < 10000 && !missile->isFinished(); ++i) {
        missile->update(list, 0.01f);
        ASSERT_TRUE(finite(missile->getVelocity())) << i;
        farthest = std::max(farthest, distanceBetween(missile->getPosition(), {0, 10, 0}));
    }
    ASSERT_TRUE(missile->isFinished());
    EXPECT_TRUE(finite(missile->getPosition()));
    // Three ranges are 900; the extra 3 leaves room for the last step, which may go beyond the
    // limit before the missile ends.
    EXPECT_LE(farthest, 3 * weapon.maxRange + 3);
}

TEST_F(MissileFlight, AnOvershotTargetIsHardlyTurnedToWhileAtRightAnglesWithin20ItIsFacedAtOnce) {
    struct Case {
        const char* what;
        D3DXVECTOR3 offset;  // of the target from the missile, which flies along -z
        // For the case that is faced at once, 90 degrees is the whole turn and so no real limit;
        // the check of the final direction decides there.
        float maxTurn;       // degrees in one update
        bool faced;
    };
    const Case cases[] = {{"nearly behind, far", {5, 0, 300}, 0.1f, false},
                          {"nearly behind, near", {0.5f, 0, 15}, 0.2f, false},
                          {"at right angles within 20", {15, 0, 0}, 90.f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept inactive until the cruise begins, then placed by its offset from wherever the
        // missile has got to. The update that follows is then the first to deal with the target in
        // this position.
        SphereUnit& foe = place(1, {0, 0, 0});
        foe.active = false;
        const auto missile = launch({0, 10, 0}, {0, 0, -600}, &foe, true);
        toCruise(*missile);
        foe.position = missile->getPosition() + c.offset;
        foe.active = true;
        const D3DXVECTOR3 before = unitOf(missile->getVelocity());
        missile->update(list, 0.01f);
        const D3DXVECTOR3 after = unitOf(missile->getVelocity());
        EXPECT_LE(degreesBetween(before, after), c.maxTurn + 1e-3f);
        if (c.faced) {
            // The whole right angle is turned in a single update, without the gradual turning of a
            // distant target.
            EXPECT_LT(degreesBetween(after, unitOf(c.offset)), 0.01f);
        }
        foe.active = false;
    }
}

TEST_F(MissileFlight, TheSnapshotBuildsNestedFansBackFromTheTail) {
    const auto missile = launch({0, 10, 0}, {0, 0, -600}, nullptr, true);
    toCruise(*missile);
    // Three seconds of cruise bring the flame to its final size, so the rings are measured on
    // settled lengths and radii.
    for (int i = 0; i < 300; ++i) missile->update(list, 0.01f);
    // The rings are built here from the position and flame of this moment, so this has to come
    // after the last update and before ring is read.
    missile->onSnapshot();
    const D3DXVECTOR3 p = missile->getPosition(), back(0, 0, 1);
    struct Cone {
        D3DCOLOR centre, rim;
        float (*radius)(int j, float r);
    };
    // The radius rules by ring, with r the flame's radius. The first cone keeps r up to ring 3,
    // then goes from 1.2 r at ring 4 down to 0.2 r at ring 9. The second swells from 2 r to 3 r at
    // ring 10 and shrinks to 2.1 r at ring 19. The third opens through 1.5 r and 3 r to 4.5 r.
    const Cone cones[3] = {
        {0xFFFFFFFF, 0xFFFFFFFF, [](int j, float r) { return j <= 3 ? r : r * (2 - 0.2f * j); }},
        {D3DCOLOR_ARGB(127, 136, 204, 255), D3DCOLOR_ARGB(0, 68, 136, 255),
         [](int j, float r) { return j < 10 ? r * (2 + 0.1f * j) : r * (2 + 0.1f * (20 - j)); }},
        {D3DCOLOR_ARGB(22, 255, 255, 204), D3DCOLOR_ARGB(0, 255, 255, 204),
         [](int j, float r) { return r * 1.5f * (j + 1); }},
    };
    constexpr int kRingCounts[3] = {10, 20, 3};
    for (int c = 0; c < 3; ++c) {
        const int n = missile->ringCount(c);
        EXPECT_EQ(n, kRingCounts[c]);
        // Ring j has its centre (j + 1) / n of the way along 0.95 of the flame's length. At a
        // length of 30 the ten rings of the first cone lie 2.85 apart, the last one 28.5 behind
        // the missile.
        for (int j = 0; j < n; ++j) {
            SCOPED_TRACE(testing::Message() << "cone " << c << " ring " << j);
            const BillboardVertex* fan = missile->ring(c, j);
            // The fans of all rings share the missile's position as their centre vertex; this is
            // what nests them in one another.
            EXPECT_EQ(D3DXVECTOR3(fan[0].x, fan[0].y, fan[0].z), p);
            EXPECT_EQ(fan[0].colour, cones[c].centre);
            EXPECT_EQ(fan[0].u, 0.5f);
            // The rim: ten points about the ring's centre, the eleventh
            // closing it, all shifted by one flicker t in 0..0.18.
            const D3DXVECTOR3 centre =
                p + back * ((j + 1) * missile->getFlameLength(c) / n * 0.95f);
            D3DXVECTOR3 mean(0, 0, 0);
            // Ten evenly spaced points average to the centre of their circle. The eleventh is left
            // out because it repeats the first and would pull the mean towards it.
            for (int m = 1; m <= 10; ++m) mean += D3DXVECTOR3(fan[m].x, fan[m].y, fan[m].z) / 10;
            const D3DXVECTOR3 flicker = mean - centre;
            // One draw shifts the ring equally along x, y and z, so the three parts of the offset
            // have to agree.
            EXPECT_NEAR(flicker.x, flicker.y, 1e-3);
            EXPECT_NEAR(flicker.x, flicker.z, 1e-3);
            EXPECT_GE(flicker.x, -1e-3);
            EXPECT_LE(flicker.x, 0.18f + 1e-3);
            const float r = cones[c].radius(j, missile->getFlameRadius(c));
            for (int m = 1; m <= 11; ++m) {
                const D3DXVECTOR3 rim(fan[m].x, fan[m].y, fan[m].z);
                EXPECT_NEAR(distanceBetween(rim, mean), r, 1e-3) << m;
                EXPECT_NEAR(rim.z, mean.z, 1e-3) << "across the flight";
                EXPECT_EQ(fan[m].colour, cones[c].rim);
                // The texture edge alternates from ring to ring: 1 on the even ones, 0 on the odd
                // ones.
                EXPECT_EQ(fan[m].u, j % 2 == 0 ? 1.f : 0.f);
            }
            EXPECT_NEAR(distanceBetween(D3DXVECTOR3(fan[11].x, fan[11].y, fan[11].z),
                                        D3DXVECTOR3(fan[1].x, fan[1].y, fan[1].z)),
                        0, 1e-3);
        }
    }
}

// The factories of the missiles and the shells make their own kinds.
TEST_F(MissileFlight, TheFactoriesMakeTheMissilesAndTheShells) {
    MissileBulletFactory2 missiles;
    StraightMissileBulletFactory straight;
    CannonBulletFactory cannon;
    CannonBullet180mmFactory heavy;
    SphereUnit& foe = place(1, {0, 0, -300});
    struct Case {
        IBulletFactory* factory;
        bool (*isKind)(AbstractBullet*);
    };
    // A StraightMissile is also a Missile2, so the first check has to rule it out, or a factory
    // that made the wrong kind would pass.
    const Case cases[] = {
        {&missiles, [](AbstractBullet* b) { return dynamic_cast<Missile2*>(b) && !dynamic_cast<StraightMissile*>(b); }},
        {&straight, [](AbstractBullet* b) { return dynamic_cast<StraightMissile*>(b) != nullptr; }},
        {&cannon, [](AbstractBullet* b) { return dynamic_cast<CannonBullet*>(b) != nullptr; }},
        {&heavy, [](AbstractBullet* b) { return dynamic_cast<CannonBullet180mm*>(b) != nullptr; }},
    };
    // Each shell or missile is fired at its factory's own speed along -z, and the test takes
    // ownership of what fire returns.
    for (const Case& c : cases) {
        const std::unique_ptr<AbstractBullet> bullet(
            c.factory->fire(&shooter, &foe, weapon, {0, 10, 0}, {0, 0, -c.factory->getBulletSpeed()}, 1));
        EXPECT_TRUE(c.isKind(bullet.get())) << c.factory->getIndex();
    }
    // The missile keeps the target for its homing: it turns toward it.
    const std::unique_ptr<AbstractBullet> homing(missiles.fire(&shooter, &foe, weapon, {50, 10, 0}, {0, 0, -600}, 1));
    auto& missile = static_cast<Missile2&>(*homing);
    toCruise(missile);
    missile.update(list, 0.01f);
    // Launched from x = 50 with no sideways speed at a target on x = 0, so a negative x can come
    // only from homing on the target the factory passed on.
    EXPECT_LT(missile.getVelocity().x, 0);
}

}  // namespace
