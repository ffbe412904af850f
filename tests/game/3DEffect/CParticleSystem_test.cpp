// The fire sprite: its fade over logic time, its size on the screen by the
// point-scale rule, and a missing sprite picture.
#include "EffectPacks.h"
#include "EffectScene.h"

#include "game/3DEffect/CParticleSystem.h"
#include "game/3DEffect/VernierArt.h"
#include "tools/resgen/ImageWriter.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 0.01f;

// A 24-bit BMP of one colour (0x00RRGGBB), side x side.
std::string solidBmp(uint32_t rgb, uint32_t side = 8) {
    resgen::Picture picture{side, side, std::vector<uint32_t>(side * side, 0xFF000000u | rgb)};
    return resgen::bmpImage(picture, false);
}

class SpriteDrawing : public EffectScene {
protected:
    void TearDown() override {
        VernierArt::release();
        EffectScene::TearDown();
    }
    // The lit pixels' bounding box: left, top, right, bottom (exclusive).
    static ScreenRect litBox(const std::vector<D3DCOLOR>& image) {
        ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (lit(at(image, x, y)))
                    r = {std::min(r.left, float(x)), std::min(r.top, float(y)), std::max(r.right, float(x + 1)),
                         std::max(r.bottom, float(y + 1))};
        return r;
    }
    std::vector<D3DCOLOR> drawn(CParticleSystem& sprite) {
        sprite.onSnapshot();
        clear(0xFF000000);
        device->BeginScene();
        sprite.draw();
        device->EndScene();
        return pixels();
    }
};

}  // namespace

TEST(CParticleSystem, AStartAlphaOf120IsGoneLongBeforeItsLifetime) {
    CParticleSystem sprite(1, {0, 0, 0}, {1, 2, 3}, 0.1f, 1.5f, 120, true);
    QZCommonLib::AutonomousObjectList list(1);
    int ticks = 0;
    while (!sprite.isFinished() && ticks < 1000) {
        sprite.update(list, kDt);
        ++ticks;
    }
    // The drop grows with the age: 0.4 n (n - 1) > 120 after 18 ticks.
    EXPECT_EQ(ticks, 18);
    EXPECT_LT(static_cast<float>(ticks) * kDt, 1.5f);
    EXPECT_EQ(sprite.points()[0].colour >> 24, 0u);
    EXPECT_NEAR(sprite.points()[0].x, 0.18f, 1e-4f);
    EXPECT_NEAR(sprite.points()[0].z, 0.54f, 1e-4f);
}

TEST_F(SpriteDrawing, ASpriteTenUnitsAwayIsAsWideAsThePointScaleRuleSays) {
    const MountedPacks packs(PackEntries{{"Resource/effect/vernier/fire01.bmp", solidBmp(0xFFFFFF)}});
    // The camera is at z -50: 10 units in front of it.
    for (float size : {0.1f, 0.5f}) {
        SCOPED_TRACE(size);
        CParticleSystem sprite(1, {0, 0, -40}, {0, 0, 0}, size, 1.5f, 120, true);
        const ScreenRect box = litBox(drawn(sprite));
        const float expected = std::min(size * kHeight / 10, 64.f);
        EXPECT_NEAR(box.right - box.left, expected, 1);
        EXPECT_NEAR(box.bottom - box.top, expected, 1);
        EXPECT_NEAR((box.left + box.right) / 2, kWidth / 2, 1);
        EXPECT_NEAR((box.top + box.bottom) / 2, kHeight / 2, 1);
    }
    // The draw leaves sprites, scaling and blending off, fog, lighting and z writes on.
    DWORD value = 0;
    const std::pair<D3DRENDERSTATETYPE, DWORD> after[] = {
        {D3DRS_POINTSPRITEENABLE, FALSE}, {D3DRS_POINTSCALEENABLE, FALSE}, {D3DRS_ALPHABLENDENABLE, FALSE},
        {D3DRS_FOGENABLE, TRUE},          {D3DRS_LIGHTING, TRUE},          {D3DRS_ZWRITEENABLE, TRUE}};
    for (const auto& [state, expected] : after) {
        device->GetRenderState(state, &value);
        EXPECT_EQ(value, expected) << state;
    }
}

TEST_F(SpriteDrawing, WithoutItsPictureNoSpriteIsDrawnAndTheLoadIsReportedOnce) {
    const MountedPacks packs(PackEntries{{"Resource/effect/vernier/other.bmp", solidBmp(0xFFFFFF)}});
    CParticleSystem first(1, {0, 0, -40}, {0, 0, 0}, 0.5f, 1.5f, 120, true);
    CParticleSystem second(1, {0, 0, -40}, {0, 0, 0}, 0.5f, 1.5f, 120, true);
    testing::internal::CaptureStderr();
    const ScreenRect a = litBox(drawn(first)), b = litBox(drawn(second));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_LT(a.right, a.left);
    EXPECT_LT(b.right, b.left);
    EXPECT_NE(said.find("fire01.bmp"), std::string::npos);
    EXPECT_EQ(said.find("fire01.bmp"), said.rfind("fire01.bmp"));
}
