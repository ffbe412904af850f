// The blade clash's effects: a flash drawn as a camera-facing square above
// the fighters' midpoint as the snapshot copied it, its growth over its
// flip-book (flash B: one size, a fixed life while its flip-book loops), and
// the streaks and sparks laid along their axes through the same point, the
// sparks flying out.
#include "EffectScene.h"
#include "tests/support/GameDoubles.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/TsubazeriEffects.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const D3DXVECTOR3 kAnchor(0, 14.5f, 0), kTail(0, 8, 5);
constexpr TsubazeriFlashParam kGrowing{{1, 1, 1, 1}, 6, 18};
constexpr TsubazeriStreakParam kSpark{{1, 1, 1, 1}, 3, 3, 50};

class ClashEffects : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        seedEffectRandom(3);
        shooter.logicPosition() = {-20, 0, 10};
        target.logicPosition() = {20, 0, 10};
        shooter.drawnPosition = shooter.position;
        target.drawnPosition = target.position;
        lookAt({0, 14.5f, -60}, {0, 14.5f, 10}, {0, 1, 0});
    }

    // A white flip-book of one square cell shown for length seconds.
    std::unique_ptr<UvAnimation> whiteAnimation(float length) {
        auto animation = std::make_unique<UvAnimation>();
        animation->addSheet(solidPicture(kWhite), 1, false);
        animation->setFrames({{0, length, -1, -1}});
        return animation;
    }
    std::vector<D3DCOLOR> drawn(QZCommonLib::AutonomousObject& effect) {
        clear(0xFF000000);
        device->BeginScene();
        effect.drawTranslucent();
        device->EndScene();
        return pixels();
    }
    TsubazeriContext context() { return {&shooter, &target, nullptr, kAnchor, kTail}; }

    FakeCommandUnit shooter{0}, target{1};
    QZCommonLib::AutonomousObjectList list{8};
};

}  // namespace

TEST_F(ClashEffects, AFlashFacesTheViewerAboveTheMidpointThatTheSnapshotCopied) {
    TsubazeriFlashAEffect flash(context(), kAnchor, kGrowing, whiteAnimation(0.2f));
    flash.onSnapshot();
    EXPECT_EQ(flash.drawnMidpoint(), D3DXVECTOR3(0, 0, 10));
    const std::vector<D3DCOLOR> first = drawn(flash);
    EXPECT_LT(coverageMisses(first, facingSquare(kAnchor + D3DXVECTOR3(0, 0, 10), 6)), 40);

    // The fighters move on: the logic position alone changes nothing drawn,
    // the drawn one only from the next snapshot on.
    target.logicPosition() = {100, 0, 10};
    target.drawnPosition = {40, 0, 10};
    EXPECT_EQ(drawn(flash), first);
    flash.onSnapshot();
    EXPECT_EQ(flash.drawnMidpoint(), D3DXVECTOR3(10, 0, 10));
    EXPECT_LT(coverageMisses(drawn(flash), facingSquare(kAnchor + D3DXVECTOR3(10, 0, 10), 6)), 40);
}

TEST_F(ClashEffects, FlashesGrowOverTheirFlipBookButFlashBKeepsItsSizeForItsFixedLife) {
    struct Case {
        const char* name;
        bool flashB;
        float length;     // of the flip-book
        float lastSize;   // at the update that ends it
        float lifetime;
    };
    // Steps of 0.01 over 0.205 s: the last update sees 0.2 played before it.
    for (const Case& c : {Case{"flash C", false, 0.205f, 6 + 12 * (0.2f / 0.205f), 0.205f},
                          Case{"no flip-book", false, 0, 18, 0},
                          Case{"flash B", true, 0.2f, 6, TsubazeriFlashBEffect::kLifetime}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TsubazeriFlashEffect> flash;
        if (c.flashB) {
            auto animation = whiteAnimation(c.length);
            animation->loop = true;
            flash = std::make_unique<TsubazeriFlashBEffect>(context(), kAnchor, kGrowing, std::move(animation));
        } else {
            flash = std::make_unique<TsubazeriFlashCEffect>(context(), kAnchor, kGrowing, whiteAnimation(c.length));
        }
        EXPECT_FLOAT_EQ(flash->size(), 6);
        float previous = flash->size();
        int ticks = 0;
        while (!flash->isFinished()) {
            ASSERT_LT(++ticks, 1000);
            flash->update(list, 0.01f);
            EXPECT_GE(flash->size(), previous);
            previous = flash->size();
        }
        // It ends at the first update that reaches its life.
        EXPECT_GE(flash->age(), c.lifetime - 1e-4f);
        EXPECT_LT(flash->age(), c.lifetime + 0.01f + 1e-4f);
        EXPECT_NEAR(flash->size(), c.lastSize, 1e-3f);
    }
}

TEST_F(ClashEffects, StreaksAndSparksLieAlongTheirAxesThroughTheAnchorAboveTheMidpoint) {
    TsubazeriEnergyEffect energy(context(), kAnchor, {{1, 1, 1, 1}, 6, 1.5f, 0}, 0.5f, whiteAnimation(0.3f));
    TsubazeriParticleEffect spark(context(), kAnchor, kSpark, whiteAnimation(0.3f));
    EXPECT_FLOAT_EQ(energy.param().halfLength, 3);
    EXPECT_FLOAT_EQ(energy.param().width, 0.75f);
    energy.update(list, 0.1f);
    spark.update(list, 0.1f);
    // The spark flew 50 a second along its axis; the streak stands.
    EXPECT_EQ(energy.position(), kAnchor);
    const D3DXVECTOR3 flown = spark.position() - (kAnchor + spark.axis() * 5);
    EXPECT_LT(D3DXVec3Length(&flown), 1e-4f);

    const D3DXVECTOR3 midpoint(0, 0, 10);
    struct Case {
        const char* name;
        TsubazeriStreakEffect* effect;
        float halfLength, width;
    };
    for (const Case& c : {Case{"energy", &energy, 3, 0.75f}, Case{"spark", &spark, 3, 3}}) {
        SCOPED_TRACE(c.name);
        c.effect->onSnapshot();
        const BillboardVertex* q = c.effect->billboard().quad();
        const D3DXVECTOR3 centre = c.effect->position() + midpoint;
        D3DXVECTOR3 mean(0, 0, 0);
        for (int i = 0; i < 4; ++i) mean += D3DXVECTOR3(q[i].x, q[i].y, q[i].z) * 0.25f;
        const D3DXVECTOR3 off = mean - centre;
        EXPECT_LT(D3DXVec3Length(&off), 1e-4f);
        // From end to end along the axis, the width across it.
        const D3DXVECTOR3 length = D3DXVECTOR3(q[1].x, q[1].y, q[1].z) - D3DXVECTOR3(q[0].x, q[0].y, q[0].z);
        const D3DXVECTOR3 across = D3DXVECTOR3(q[0].x, q[0].y, q[0].z) - D3DXVECTOR3(q[2].x, q[2].y, q[2].z);
        EXPECT_NEAR(D3DXVec3Dot(&length, &c.effect->axis()), 2 * c.halfLength, 1e-4f);
        EXPECT_NEAR(D3DXVec3Length(&across), c.width, 1e-4f);
        EXPECT_TRUE(lit(at(drawn(*c.effect), project(centre))));
    }
}
