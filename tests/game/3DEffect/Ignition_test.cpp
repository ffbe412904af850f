// Ignition bursts: the defaults and the raised ranges, each emission mode's
// velocities (the ring about the z axis included), the spin, motion, growth
// and fade of an update, the end at the first snapshot without live
// particles or at the duration, sheet playback one cell per frame time, and,
// on the offscreen device, a burst seen along -z covering its square under
// back-face culling and drawn where its last snapshot saw the particles.
#include "EffectScene.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/Ignition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

IgnitionParam defaults() {
    IgnitionParam p;
    p.setDefaults();
    return p;
}

// count particles of exactly speed s, fully opaque, not fading.
IgnitionParam steady(uint32_t count, float speed) {
    IgnitionParam p = defaults();
    p.count = count;
    p.speedMin = speed;
    p.alphaMin = 255;
    p.startSize = 10;
    return p;
}

float length(const D3DXVECTOR3& v) { return D3DXVec3Length(&v); }

}  // namespace

TEST(Ignition, DefaultsAreAnEmptyWhiteBurstInTheTranslucentPass) {
    const IgnitionParam p = defaults();
    EXPECT_EQ(p.count, 0u);
    EXPECT_EQ(p.speedMin + p.alphaMin + p.fadeMin + p.startSize + p.growMin + p.duration, 0);
    EXPECT_EQ(p.renderFlags, 0u);
    EXPECT_FALSE(p.coloured || p.timed || p.useMaterial || p.randomMaterial || p.spread || p.spin || p.sheet ||
                 p.fixedFrameTime || p.gravity);
    for (float c : p.colour) EXPECT_EQ(c, 1);
    EXPECT_EQ(p.damping, 1);
    EXPECT_EQ(p.growthBrake, 1);
    EXPECT_EQ(p.growRange, 1);
    EXPECT_EQ(p.speedRange, 1);
    EXPECT_EQ(p.alphaRange, 1);
    EXPECT_EQ(p.fadeRange, 1);
    EXPECT_EQ(p.material, nullptr);
    for (QZCommonLib::Material* m : p.materials) EXPECT_EQ(m, nullptr);
    EXPECT_EQ(p.spreadRadius, 1);
    EXPECT_EQ(p.spinMin, 1);
    EXPECT_EQ(p.spinRange, 1);
    EXPECT_EQ(p.spinRateRange, 1);
    EXPECT_EQ(p.sheetCells, 16);
    EXPECT_FLOAT_EQ(p.frameTime, 0.1f);
    EXPECT_FLOAT_EQ(p.gravityAcceleration, 9.8f);
    EXPECT_EQ(p.translucent, 1);
}

TEST(Ignition, RangesBelowOneAreRaisedSoTheirRandomPartIsZero) {
    IgnitionParam p = steady(50, 3);
    p.growMin = 2;
    p.growRange = 0.5f;
    p.alphaMin = 100;
    p.alphaRange = 0.5f;
    p.fadeMin = 7;
    p.fadeRange = 0;
    p.speedRange = -4;
    p.growthBrake = 0.2f;
    p.spin = true;
    p.spinMin = 30;
    p.spinRange = 0.5f;  // would divide by zero if taken as it is
    p.spinRateRange = 0;
    const Ignition burst(p, {0, 0, 0}, {0, 0, 1}, Ignition::kAllAround);
    EXPECT_EQ(burst.param().growRange, 1);
    EXPECT_EQ(burst.param().alphaRange, 1);
    EXPECT_EQ(burst.param().fadeRange, 1);
    EXPECT_EQ(burst.param().speedRange, 1);
    EXPECT_EQ(burst.param().growthBrake, 1);
    for (const IgnitionParticle& q : burst.particles()) {
        EXPECT_EQ(q.growth, 2);
        EXPECT_EQ(q.startGrowth, 2);
        EXPECT_EQ(q.alpha, 100);
        EXPECT_EQ(q.startAlpha, 100);
        EXPECT_EQ(q.fade, 7);
        EXPECT_NEAR(length(q.velocity), 3, 1e-5f);
        EXPECT_EQ(std::abs(q.spinAngle), 30);
        EXPECT_EQ(q.spinRate, 0);
        EXPECT_TRUE(q.alive);
        EXPECT_EQ(q.size, 10);
    }
}

TEST(Ignition, EachModeGivesTheVelocitiesOfItsRow) {
    const D3DXVECTOR3 d(0.6f, 0.8f, 0);
    struct Mode {
        int mode;
        float random, along;  // velocity / s = random x r + along x d with |r| = 1
    };
    const Mode modes[] = {{0, 0.4f, -0.6f}, {1, 0.1f, -0.9f}, {2, 1, 0},
                          {3, 0.1f, -0.9f}, {4, 0.5f, 0.5f},  {6, 0.5f, 0.5f}};
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.mode);
        const Ignition burst(steady(40, 5), {0, 0, 0}, d * 10, m.mode);
        for (const IgnitionParticle& q : burst.particles()) {
            const D3DXVECTOR3 r = (q.velocity / 5 - d * m.along) / m.random;
            EXPECT_NEAR(length(r), 1, 1e-4f);
            EXPECT_EQ(q.startVelocity, q.velocity);
        }
    }
}

TEST(Ignition, TheRingModeSpreadsEvenlyAtRightAnglesToTheDirection) {
    struct Case {
        const char* name;
        D3DXVECTOR3 direction;
        float radius;  // the written base (d.y, -d.x, 0) has the length of d's horizontal part
    };
    const Case cases[] = {
        {"upright: a horizontal ring", {0, 1, 0}, 1},
        {"slanted", {0.6f, 0, 0.8f}, 0.6f},
        {"along z: the ring about z", {0, 0, 1}, 1},
        {"along -z", {0, 0, -1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ignition burst(steady(8, 5), {0, 0, 0}, c.direction, Ignition::kRing);
        const std::vector<IgnitionParticle>& q = burst.particles();
        for (size_t i = 0; i < q.size(); ++i) {
            EXPECT_NEAR(D3DXVec3Dot(&q[i].velocity, &c.direction), 0, 1e-4f) << i;
            EXPECT_NEAR(length(q[i].velocity), 5 * c.radius, 1e-4f) << i;
            // An eighth of a turn between neighbours.
            const D3DXVECTOR3& next = q[(i + 1) % q.size()].velocity;
            const float eighthTurn = 25 * c.radius * c.radius * std::cos(D3DX_PI / 4);
            EXPECT_NEAR(D3DXVec3Dot(&q[i].velocity, &next), eighthTurn, 1e-3f) << i;
        }
        if (c.direction.y == 1) {
            EXPECT_NEAR(q[0].velocity.y, 0, 1e-6f);
        }
    }
}

TEST(Ignition, AnUpdateDampsMovesGrowsFadesAndSpins) {
    IgnitionParam p = steady(1, 10);
    p.damping = 0.5f;
    p.growMin = 4;
    p.growthBrake = 2;
    p.fadeMin = 100;
    p.spin = true;
    p.spinMin = 20;
    p.spinRange = 1;
    p.spinRateRange = 1;
    QZCommonLib::AutonomousObjectList list(4);
    // Spin rates draw a whole number below 1: 0, so no particle turns; a
    // negative angle with a positive rate does.
    for (uint32_t seed = 1; seed < 10; ++seed) {
        seedEffectRandom(seed);
        Ignition burst(p, {1, 2, 3}, {0, 0, 1}, Ignition::kAllAround);
        const IgnitionParticle start = burst.particles()[0];
        burst.update(list, 0.1f);
        const IgnitionParticle& q = burst.particles()[0];
        const D3DXVECTOR3 damped = start.velocity * 0.95f;
        EXPECT_NEAR(q.velocity.x, damped.x, 1e-4f);
        EXPECT_NEAR(q.position.x, start.position.x + damped.x * 0.1f, 1e-4f);
        EXPECT_FLOAT_EQ(q.growth, 4 - 0.1f * 4 * 2);
        EXPECT_FLOAT_EQ(q.size, 10 + 0.1f * q.growth);
        EXPECT_FLOAT_EQ(q.alpha, 255 - 10);
        EXPECT_EQ(q.spinAngle, start.spinAngle);
    }
    p.spinRateRange = 50;
    for (uint32_t seed = 1; seed < 20; ++seed) {
        seedEffectRandom(seed);
        Ignition burst(p, {0, 0, 0}, {0, 0, 1}, Ignition::kAllAround);
        const IgnitionParticle start = burst.particles()[0];
        burst.update(list, 0.1f);
        const float angle = burst.particles()[0].spinAngle;
        // Negative angles turn towards 0 with their positive rates; positive
        // ones, given negative rates, stay.
        if (start.spinAngle <= -0.1f && start.spinRate >= 0.1f) {
            EXPECT_FLOAT_EQ(angle, start.spinAngle + 0.1f * start.spinRate);
        } else {
            EXPECT_EQ(angle, start.spinAngle);
        }
        if (start.spinAngle < 0) {
            EXPECT_GE(start.spinRate, 0);
        } else {
            EXPECT_LE(start.spinRate, 0);
        }
    }
}

TEST(Ignition, GravityPullsFromTheStartHeightOverTheWholeClock) {
    IgnitionParam p = steady(1, 0);
    p.gravity = true;
    p.gravityAcceleration = 10;
    Ignition burst(p, {0, 50, 0}, {0, 1, 0}, Ignition::kAllAround);
    QZCommonLib::AutonomousObjectList list(4);
    for (int i = 0; i < 10; ++i) burst.update(list, 0.1f);
    EXPECT_NEAR(burst.particles()[0].position.y, 50 - 0.5f * 10 * 1 * 1, 1e-3f);
}

TEST(Ignition, ABurstEndsAtTheFirstSnapshotWithoutLiveParticlesOrAtItsDuration) {
    QZCommonLib::AutonomousObjectList list(4);
    Ignition empty(defaults(), {0, 0, 0}, {0, 1, 0}, 0);
    EXPECT_FALSE(empty.isFinished());
    empty.onSnapshot();
    EXPECT_TRUE(empty.isFinished());

    // Faded out: 255 at 1000 a second is gone after 0.3 s; the update after
    // that marks it dead, the next snapshot ends the burst.
    IgnitionParam fading = steady(3, 0);
    fading.fadeMin = 1000;
    Ignition faded(fading, {0, 0, 0}, {0, 1, 0}, 0);
    for (int i = 0; i < 3; ++i) {
        faded.update(list, 0.1f);
        faded.onSnapshot();
        EXPECT_FALSE(faded.isFinished()) << i;
    }
    faded.update(list, 0.1f);
    faded.onSnapshot();
    EXPECT_TRUE(faded.isFinished());

    // Timed: at the duration, though the particles still show.
    IgnitionParam timed = steady(3, 0);
    timed.timed = true;
    timed.duration = 0.5f;
    Ignition clocked(timed, {0, 0, 0}, {0, 1, 0}, 0);
    for (int i = 0; i < 4; ++i) {
        clocked.update(list, 0.125f);
        clocked.onSnapshot();
    }
    EXPECT_TRUE(clocked.isFinished());
    EXPECT_GT(clocked.particles()[0].alpha, 0);
    // Finished bursts no longer move.
    const D3DXVECTOR3 still = clocked.particles()[0].position;
    clocked.update(list, 1);
    EXPECT_EQ(clocked.particles()[0].position, still);
}

TEST(Ignition, ASixteenCellSheetOverItsDurationShowsOneCellPerTenthThenStays) {
    IgnitionParam p = steady(2, 0);
    p.sheet = true;
    p.duration = 1.6f;
    Ignition burst(p, {0, 0, 0}, {0, 1, 0}, 0);
    EXPECT_FLOAT_EQ(burst.param().frameTime, 0.1f);
    QZCommonLib::AutonomousObjectList list(4);
    // Snapshots four times a tenth: cell c appears at the first one from c / 10 s on.
    std::vector<float> shownAt;
    for (int i = 1; i <= 80; ++i) {
        burst.update(list, 0.025f);
        const int32_t before = burst.cellsShown();
        burst.onSnapshot();
        ASSERT_LE(burst.cellsShown() - before, 1);  // at most one cell per snapshot
        if (burst.cellsShown() > before) shownAt.push_back(burst.clock());
    }
    ASSERT_EQ(shownAt.size(), 16u);
    for (size_t c = 0; c < 16; ++c) {
        EXPECT_GE(shownAt[c], 0.1f * static_cast<float>(c) - 1e-4f) << c;
        EXPECT_LE(shownAt[c], 0.1f * static_cast<float>(c) + 0.025f + 1e-4f) << c;
    }
    // The last cell: column 3, row 3, on every particle.
    for (size_t i = 0; i < 2; ++i) {
        const BillboardVertex* q = &burst.vertices()[i * 4];
        EXPECT_FLOAT_EQ(q[0].u, 0.75f);
        EXPECT_FLOAT_EQ(q[0].v, 0.75f);
        EXPECT_FLOAT_EQ(q[1].v, 1);
        EXPECT_FLOAT_EQ(q[2].u, 1);
    }
    // Without a sheet the whole picture, laid as written.
    Ignition plain(steady(1, 0), {0, 0, 0}, {0, 1, 0}, 0);
    plain.onSnapshot();
    const BillboardVertex* q = plain.vertices().data();
    EXPECT_EQ(q[1].u, 0);
    EXPECT_EQ(q[1].v, 1);
    EXPECT_EQ(q[2].u, 1);
    EXPECT_EQ(q[2].v, 0);
}

TEST(Ignition, TheSnapshotBuildsSquaresOfTheParticlesSizeAndOpacity) {
    IgnitionParam p = steady(1, 0);
    p.startSize = 4;
    p.alphaMin = 300;  // clamped to 255
    p.coloured = true;
    p.colour[0] = 1;
    p.colour[1] = 0.5f;
    p.colour[2] = 0;
    Ignition burst(p, {5, 5, 5}, {0, 1, 0}, 0);
    burst.onSnapshot();
    const BillboardVertex* q = burst.vertices().data();
    // Round the particle's own origin, in the plane z = 0.
    EXPECT_EQ(q[0].x, -2);
    EXPECT_EQ(q[0].y, 2);
    EXPECT_EQ(q[3].x, 2);
    EXPECT_EQ(q[3].y, -2);
    EXPECT_EQ(q[0].z, 0);
    EXPECT_EQ(q[0].colour, D3DCOLOR_ARGB(255, 255, 128, 0));
}

// ---------------------------------------------------------------- drawing

namespace {

class IgnitionDraw : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        setWhitePicture(material);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    }
    IgnitionParam drawn(uint32_t count, float speed) {
        IgnitionParam p = steady(count, speed);
        p.useMaterial = true;
        p.material = &material;
        p.renderFlags = 4;
        return p;
    }
    std::vector<D3DCOLOR> frame(Ignition& burst) {
        clear(0xFF000000);
        burst.drawTranslucent();
        return pixels();
    }

    QZCommonLib::Material material;
};

}  // namespace

TEST_F(IgnitionDraw, ABurstFacesTheViewerUnderBackFaceCullingLookingAlongMinusZToo) {
    for (const D3DXVECTOR3& eye : {D3DXVECTOR3(0, 0, 50), D3DXVECTOR3(0, 0, -50), D3DXVECTOR3(50, 0, 0)}) {
        SCOPED_TRACE(QZCommonLib::vec3ToString(eye));
        lookAt(eye, {0, 0, 0}, {0, 1, 0});
        Ignition burst(drawn(1, 0), {0, 0, 0}, {0, 1, 0}, 0);
        burst.onSnapshot();
        EXPECT_EQ(coverageMisses(frame(burst), facingSquare({0, 0, 0}, 10)), 0);
    }
    // The draw leaves fog, lighting and z on, blending off.
    DWORD value = 0;
    for (D3DRENDERSTATETYPE on : {D3DRS_FOGENABLE, D3DRS_LIGHTING, D3DRS_ZENABLE, D3DRS_ZWRITEENABLE}) {
        device->GetRenderState(on, &value);
        EXPECT_EQ(value, DWORD(TRUE)) << on;
    }
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, DWORD(FALSE));
}

TEST_F(IgnitionDraw, TheDrawShowsTheParticlesOfTheLastSnapshot) {
    IgnitionParam p = drawn(3, 20);
    p.damping = 0;
    p.startSize = 3;
    Ignition burst(p, {0, 0, 0}, {0, 1, 0}, Ignition::kAllAround);
    QZCommonLib::AutonomousObjectList list(4);
    burst.update(list, 0.1f);
    burst.onSnapshot();
    const std::vector<D3DCOLOR> before = frame(burst);
    burst.update(list, 0.5f);  // 10 units further out
    EXPECT_EQ(frame(burst), before);
    burst.onSnapshot();
    EXPECT_NE(frame(burst), before);
}

TEST_F(IgnitionDraw, EachFlagPicksItsPass) {
    IgnitionParam p = drawn(1, 0);
    for (int32_t translucent : {0, 1}) {
        SCOPED_TRACE(translucent);
        p.translucent = translucent;
        Ignition burst(p, {0, 0, 0}, {0, 1, 0}, 0);
        burst.onSnapshot();
        clear(0xFF000000);
        burst.draw();
        EXPECT_EQ(lit(at(pixels(), project({0, 0, 0}))), translucent == 0);
        clear(0xFF000000);
        burst.drawTranslucent();
        EXPECT_EQ(lit(at(pixels(), project({0, 0, 0}))), translucent != 0);
    }
    // Finished bursts draw nothing.
    Ignition empty(defaults(), {0, 0, 0}, {0, 1, 0}, 0);
    empty.onSnapshot();
    clear(0xFF000000);
    empty.drawTranslucent();
    EXPECT_FALSE(lit(at(pixels(), project({0, 0, 0}))));
}
