// The machine-gun muzzle flash: the front square's size by the angle between
// barrel and line of sight (from the seeded draws), its lifetime, and on the
// offscreen device the lit pixels about the muzzle and none beyond the
// flash's extent.
#include "ShotScene.h"

#include "commonlib/render/RenderValues.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/MuzzleEffect.h"

#include <gtest/gtest.h>

namespace {

const D3DXVECTOR3 kMuzzle(0, 0, 0);
const D3DXVECTOR3 kAlongX(1, 0, 0);

// r() of the draw: the low byte, -1 to 128/127 (just over 1).
float flickerOf(int draw) { return static_cast<float>((draw & 255) - 127) * 0.007874016f; }

}  // namespace

TEST(MuzzleEffect, TheFrontFlashIsLargestAlongTheLineOfSightAndOnlyTheRandomTermFromTheSide) {
    QZCommonLib::AbstractCamera camera;
    struct Case {
        const char* angle;
        D3DXVECTOR3 eye;
        float k;  // the share of the half width
    };
    const Case cases[] = {
        {"0", {-30, 0, 0}, 1},   // behind the gun, looking along the barrel
        {"90", {0, 0, -30}, 0},  // from the side
        {"180", {30, 0, 0}, 1},  // in front, looking into the barrel
    };
    bool sawNegative = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        camera.setLookAt(kMuzzle, c.eye, {0, 1, 0});
        camera.updateView();
        QZCommonLib::currentRenderCamera = &camera;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Side flash: width, length, mirror; front flash: size, corners.
            seedEffectRandom(seed);
            int draws[5];
            for (int& d : draws) d = effectRandom().next();
            seedEffectRandom(seed);
            MuzzleEffect flash(nullptr, nullptr, kMuzzle, kAlongX, 0.1f);
            flash.onSnapshot();
            const float size = flickerOf(draws[3]) + c.k * 6;
            EXPECT_NEAR(flash.getFrontSize(), size, 1e-4f);
            // A negative size turns the square over: corner 0 on the right.
            const BillboardVertex& corner = flash.getFrontQuad()[0];
            EXPECT_NEAR(corner.x, -size / 2, 1e-4f);
            EXPECT_NEAR(corner.y, size / 2, 1e-4f);
            if (size < 0) sawNegative = corner.x > 0;
            EXPECT_LE(std::abs(flash.getFrontSize()), c.k * 6 + 128.f / 127);
        }
    }
    EXPECT_TRUE(sawNegative);
    QZCommonLib::currentRenderCamera = nullptr;
}

TEST(MuzzleEffect, ItLastsItsLifetimeAndALifetimeOfZeroEndsAtTheFirstUpdate) {
    RecordingList list;
    MuzzleEffect instant(nullptr, nullptr, kMuzzle, kAlongX, 0);
    EXPECT_FALSE(instant.isFinished());
    instant.update(list, 0.001f);
    EXPECT_TRUE(instant.isFinished());
    MuzzleEffect flash(nullptr, nullptr, kMuzzle, kAlongX, 0.1f);
    flash.update(list, 0.05f);
    EXPECT_FALSE(flash.isFinished());
    flash.update(list, 0.05f);
    EXPECT_TRUE(flash.isFinished());
}

namespace {

class MuzzleDraw : public ShotScene {
protected:
    void SetUp() override {
        // Grey, made white by the flash's doubled modulation.
        colour = 0xFF808080;
        ShotScene::SetUp();
    }
};

}  // namespace

TEST_F(MuzzleDraw, TheFlashLightsPixelsAboutTheMuzzleAndNoneBeyondItsExtent) {
    // Seen from the side: the strip at its widest, up to 18 long and 7 wide
    // on either hand; the front square at the tip at most 1.
    const ScreenRect extent = boundsOf({{-1.5f, -7.5f, 0}, {18.5f, 7.5f, 0}});
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        seedEffectRandom(seed);
        MuzzleEffect flash(nullptr, nullptr, kMuzzle, kAlongX, 0.1f);
        flash.onSnapshot();
        clear(0xFF000000);
        flash.drawTranslucent();
        const std::vector<D3DCOLOR> image = pixels();
        int lit = 0, outside = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                if (!EffectScene::lit(at(image, x, y))) continue;
                ++lit;
                if (x < extent.left || x >= extent.right || y < extent.top || y >= extent.bottom) ++outside;
            }
        EXPECT_EQ(outside, 0);
        // Grey modulated twice: white, along the barrel next to the muzzle.
        EXPECT_TRUE(EffectScene::lit(at(image, project({4, 0, 0}))));
        EXPECT_TRUE(EffectScene::lit(at(image, project({12, 2, 0}))));
        EXPECT_GT(lit, 1000);
    }
}

TEST_F(MuzzleDraw, WithoutItsPicturesTheFlashDrawsNothing) {
    art.reset();
    ShotArt bare(1, 0);
    MuzzleEffect flash(nullptr, nullptr, kMuzzle, kAlongX, 0.1f);
    flash.onSnapshot();
    clear(0xFF000000);
    flash.drawTranslucent();
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_EQ(std::count_if(image.begin(), image.end(), [](D3DCOLOR c) { return EffectScene::lit(c); }), 0);
}
