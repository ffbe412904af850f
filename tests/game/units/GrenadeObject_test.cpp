// The grenade's arc: through start and end in exactly the flight time, its
// apex, a long step, an end below the start, and no flight time at all; and
// its model's looping keys.
#include "tests/support/CountingObjectList.h"

#include <game/units/GrenadeObject.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// A time of 0 or less is a valid input here: one test throws with both.
struct Flight {
    D3DXVECTOR3 start, end;
    float time;
};

// The caller owns the grenade. The first argument is null, and model() gives null back in the last
// test.
std::unique_ptr<GrenadeObject> thrown(const Flight& f) {
    return std::unique_ptr<GrenadeObject>(new GrenadeObject(nullptr, "Resource/Bullet/grenade01.gdt", f.start, f.end, f.time));
}

// The tolerance holds for each axis by itself, not for the distance between the points.
void expectAt(const GrenadeObject& g, const D3DXVECTOR3& p, float tolerance) {
    EXPECT_NEAR(g.position().x, p.x, tolerance);
    EXPECT_NEAR(g.position().y, p.y, tolerance);
    EXPECT_NEAR(g.position().z, p.z, tolerance);
}

}  // namespace

TEST(GrenadeObject, LevelFlightsPeakAtTSquaredGOverEightAtHalfTime) {
    CountingObjectList list;
    for (const Flight f : {Flight{{0, 12, 0}, {100, 12, -40}, 2}, Flight{{-5, 30, 5}, {-5, 30, 80}, 0.8f}}) {
        auto g = thrown(f);
        float peak = -1e9f, peakAt = 0;
        // 200 steps make up the flight, 0.01 each for the first throw. The loop allows two more,
        // so rounding in the summed steps can't leave it unfinished.
        const float dt = f.time / 200;
        for (int i = 0; i < 202 && !g->isFinished(); ++i) {
            g->update(list, dt);
            if (g->position().y > peak) {
                peak = g->position().y;
                peakAt = g->elapsed();
            }
        }
        EXPECT_NEAR(peak - f.start.y, f.time * f.time * GrenadeObject::kGravity / 8, 1e-3f);
        // The peak is only sampled once a step, so its time may be off by up to one step.
        EXPECT_NEAR(peakAt, f.time / 2, dt);
        EXPECT_TRUE(g->isFinished());
        expectAt(*g, f.end, 1e-4f);
    }
}

TEST(GrenadeObject, ALongStepLandsItExactlyOnTheEndAndFinishesIt) {
    CountingObjectList list;
    const Flight f{{0, 12, 0}, {37, -3, 21}, 1.5f};
    auto g = thrown(f);
    g->update(list, 0.1f);
    EXPECT_FALSE(g->isFinished());
    // 1.4 of the flight is left, so a step of 100 runs far past it; elapsed() must stop at 1.5 and
    // the position must equal the end without tolerance.
    g->update(list, 100);
    EXPECT_TRUE(g->isFinished());
    EXPECT_EQ(g->position(), f.end);
    EXPECT_FLOAT_EQ(g->elapsed(), f.time);
}

TEST(GrenadeObject, AnEndBelowTheStartIsPassedAtTheFlightTimeAlongTheParabola) {
    CountingObjectList list;
    const Flight f{{0, 50, 0}, {60, 5, 0}, 2};
    auto g = thrown(f);
    // Half way: the straight line's height plus T^2 g / 8.
    g->update(list, 1);
    // Half way between 50 and 5 is 27.5, and a flight time of 2 gives the 4 in the arc's height.
    expectAt(*g, {30, 27.5f + 4 * GrenadeObject::kGravity / 8, 0}, 1e-3f);
    EXPECT_FALSE(g->isFinished());
    // This brings the sum to 1.999, just short of 2: near the end but not yet finished.
    g->update(list, 0.999f);
    EXPECT_NEAR(g->position().y, 5, 0.1f);
    EXPECT_FALSE(g->isFinished());
    g->update(list, 0.001f);
    EXPECT_TRUE(g->isFinished());
    expectAt(*g, f.end, 1e-4f);
}

TEST(GrenadeObject, NoFlightTimeFinishesAtTheEndInTheFirstUpdate) {
    CountingObjectList list;
    for (const float time : {0.0f, -1.0f}) {
        auto g = thrown({{0, 12, 0}, {10, 0, 10}, time});
        g->update(list, 0.016f);
        EXPECT_TRUE(g->isFinished());
        // An exact comparison also rejects a NaN, which a division by the flight time could bring
        // in.
        EXPECT_EQ(g->position(), D3DXVECTOR3(10, 0, 10));
    }
}

TEST(GrenadeObject, ItsModelLoopsKeysOneHundredAndOneToOneHundredAndThirty) {
    auto g = thrown({{0, 0, 0}, {1, 0, 1}, 1});
    EXPECT_EQ(g->motion()->firstFrame(), 101 * 160);
    EXPECT_EQ(g->motion()->lastFrame(), 130 * 160);
    EXPECT_TRUE(g->motion()->isLooping());
    // Before the first update the frame is already the loop's first key, 16160, not 0.
    EXPECT_EQ(g->frame(nullptr), 101 * 160);
    EXPECT_EQ(g->model(), nullptr);
}
