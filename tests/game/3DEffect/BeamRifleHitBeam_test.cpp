// The beam flash: ten faint billboards within 5 of the hit and one bright
// one of size 20 on it, lasting the frame table, drawn one call a billboard.
#include "EffectScene.h"
#include "HitArt.h"
#include "tests/support/GameDoubles.h"

#include "game/3DEffect/BeamRifleHitBeam.h"

#include <d3d9_layer.h>
#include <gtest/gtest.h>

namespace {

const D3DXVECTOR3 kHit(0, 2, 0);

}  // namespace

TEST(BeamRifleHitBeam, TenFaintBillboardsRoundTheHitAndABrightOneOnIt) {
    HitArt art(3, 4);
    FakeCommandUnit shooter(1);
    RecordingList list;
    BeamRifleHitBeam flash({&shooter, nullptr, nullptr, kHit, {0, 0, 1}});
    const std::vector<BillboardParticle>& particles = flash.billboardParticles();
    ASSERT_EQ(particles.size(), 11u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_GT(particles[i].size, 5);
        EXPECT_LE(particles[i].size, 10);
        // Alpha 0x4D is 77 of 255, about 0.3, on full white.
        EXPECT_EQ(particles[i].colour, 0x4DFFFFFFu);
        // The limit holds for each axis separately, so the billboards fill a cube: a corner is
        // about 8.66 from the hit.
        for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(particles[i].position[axis] - kHit[axis]), 5);
    }
    // The bright billboard comes last, after the ten faint ones.
    EXPECT_EQ(particles[10].position, kHit);
    EXPECT_EQ(particles[10].size, 20);
    EXPECT_EQ(particles[10].colour, 0xFFFFFFFFu);
    // The table lasts 0.75 s.
    flash.update(list, 0.5f);
    EXPECT_FALSE(flash.isFinished());
    // 0.5 + 0.25 is exactly 0.75 in floating point, so reaching the table's length already ends
    // the flash.
    flash.update(list, 0.25f);
    EXPECT_TRUE(flash.isFinished());
}

namespace {

class BeamFlashDraw : public EffectScene {};

}  // namespace

TEST_F(BeamFlashDraw, EachVisibleBillboardIsOneDrawCall) {
    HitArt art(3, 4, [this](const char*, size_t) {
        return std::make_unique<AdoptedTexture>(
            d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
    });
    FakeCommandUnit shooter(0);
    BeamRifleHitBeam flash({&shooter, nullptr, nullptr, kHit, {0, 0, 1}});
    // The snapshot comes before the draw. No update has run, so all eleven billboards are still
    // alive.
    flash.onSnapshot();
    clear(0xFF000000);
    // The counter covers the whole frame so far, so only the difference belongs to the flash.
    const uint64_t before = platform::d3d9::currentFrameCounters(device).drawCalls;
    flash.drawTranslucent();
    EXPECT_EQ(platform::d3d9::currentFrameCounters(device).drawCalls - before, 11u);
    EXPECT_TRUE(lit(at(pixels(), project(kHit))));
}
