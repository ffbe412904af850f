// The billboard particles' motion rules and their update: ageing, growing and
// moving of the live ones, hiding of negative sizes, expiry against the
// animation's length, and the bazooka rules' size cap and drift.
#include "game/3DEffect/BillboardParticle.h"
#include "game/3DEffect/UvAnimation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

UvAnimation lasting(float seconds) {
    UvAnimation animation;
    animation.setFrames({{0, seconds, -1, -1}});
    return animation;
}

BillboardParticle moving() {
    BillboardParticle p;
    p.size = 2;
    p.growRate = 3;
    p.direction = {1, 0, 0};
    p.speed = 4;
    p.drift = {0.5f, 0, 0};
    return p;
}

// Counts its calls and otherwise does nothing.
struct CountingCalculator : IBillBoardCalculator {
    void grow(BillboardParticle&, float) const override { ++calls; }
    void move(BillboardParticle&, float) const override { ++calls; }
    void age(BillboardParticle&, float) const override { ++calls; }
    bool isExpired(const BillboardParticle&, float) const override { return ++calls, false; }
    mutable int calls = 0;
};

}  // namespace

TEST(BillboardParticle, StartsFromTheDefaults) {
    const BillboardParticle p;
    EXPECT_EQ(p.position, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(p.offset, D3DXVECTOR3(0, 0, 0));
    EXPECT_EQ(p.colour, 0xFFFFFFFFu);
    EXPECT_EQ(p.age, 0);
    EXPECT_EQ(p.frame, 0);
    EXPECT_FALSE(p.finished);
    EXPECT_TRUE(p.visible);
    EXPECT_EQ(p.growRate, 0);
    EXPECT_EQ(p.ownerData, nullptr);
    // An owner keeps a pointer there, whole.
    static_assert(sizeof(p.ownerData) == sizeof(void*));
}

TEST(BillboardParticle, EachRuleGrowsMovesAndAgesItsWay) {
    struct Case {
        const char* name;
        const IBillBoardCalculator& rule;
        float size;
        float offsetX;
    };
    // After 0.5 s from size 2: +1.5; the fire's drift reach is 0.5 x 0.5 = 0.25,
    // no longer below 0.25, so its offset is fixed at 0.25 x drift.
    const Case cases[] = {
        {"basic", basicBillBoardCalculator, 3.5f, 0},
        {"bazooka fire", bazFireBillBoardCalculator, 3.5f, 0.125f},
        {"bazooka grey smoke", bazGraySmokeBillBoardCalculator, 3.5f, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BillboardParticle p = moving();
        for (int i = 0; i < 2; ++i) {
            c.rule.age(p, 0.25f);
            c.rule.grow(p, 0.25f);
            c.rule.move(p, 0.25f);
        }
        EXPECT_FLOAT_EQ(p.age, 0.5f);
        EXPECT_FLOAT_EQ(p.size, c.size);
        EXPECT_FLOAT_EQ(p.position.x, 2);  // 0.5 s at speed 4
        EXPECT_FLOAT_EQ(p.offset.x, c.offsetX);
        EXPECT_FALSE(c.rule.isExpired(p, 0.51f));
        EXPECT_TRUE(c.rule.isExpired(p, 0.5f));
    }
}

TEST(BillboardParticle, BazookaFireFollowsItsDriftUntilTheReachThenHolds) {
    BillboardParticle p = moving();
    p.drift = {1, 0, 0};
    // Age 0.1: reach 0.1, below 0.25: the offset follows the drift.
    bazFireBillBoardCalculator.age(p, 0.1f);
    bazFireBillBoardCalculator.move(p, 0.1f);
    EXPECT_FLOAT_EQ(p.offset.x, 0.1f);
    // Age 0.3: reach 0.3, the offset is held at 0.25 x drift.
    bazFireBillBoardCalculator.age(p, 0.2f);
    bazFireBillBoardCalculator.move(p, 0.2f);
    EXPECT_FLOAT_EQ(p.offset.x, 0.25f);
}

TEST(BillboardParticle, BazookaFireNeverGrowsPastEight) {
    BillboardParticle p = moving();
    p.size = 7;
    p.growRate = 100;
    for (int i = 0; i < 5; ++i) {
        bazFireBillBoardCalculator.grow(p, 0.1f);
        EXPECT_LE(p.size, 8);
    }
    EXPECT_EQ(p.size, 8);
}

TEST(BillboardParticle, UpdateHidesNegativeSizesButAgesThemUntilTheyExpire) {
    const UvAnimation animation = lasting(1);
    std::vector<BillboardParticle> particles(2, moving());
    particles[1].size = 0.1f;
    particles[1].growRate = -1;  // negative after 0.2 s
    EXPECT_FALSE(updateBillboardParticles(particles, basicBillBoardCalculator, animation, 0.25f));
    EXPECT_TRUE(particles[0].visible);
    EXPECT_FALSE(particles[1].visible);
    EXPECT_FLOAT_EQ(particles[1].age, 0.25f);
    EXPECT_FALSE(particles[1].finished);
    for (int i = 0; i < 2; ++i) updateBillboardParticles(particles, basicBillBoardCalculator, animation, 0.25f);
    EXPECT_FALSE(particles[1].finished);
    // The fourth update reaches the animation's length of 1 s: both are done.
    EXPECT_TRUE(updateBillboardParticles(particles, basicBillBoardCalculator, animation, 0.25f));
    EXPECT_TRUE(particles[0].finished);
    EXPECT_TRUE(particles[1].finished);
    const float frozen = particles[0].position.x;
    updateBillboardParticles(particles, basicBillBoardCalculator, animation, 0.25f);
    EXPECT_EQ(particles[0].position.x, frozen);
}

TEST(BillboardParticle, UpdateOfFinishedOrNoParticlesAnswersTrueWithoutTheRule) {
    const UvAnimation animation = lasting(1);
    CountingCalculator rule;
    std::vector<BillboardParticle> none;
    EXPECT_TRUE(updateBillboardParticles(none, rule, animation, 0.1f));
    std::vector<BillboardParticle> done(3, moving());
    for (BillboardParticle& p : done) p.finished = true;
    EXPECT_TRUE(updateBillboardParticles(done, rule, animation, 0.1f));
    EXPECT_EQ(rule.calls, 0);
}
