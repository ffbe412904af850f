// Water rings: the depth band, the spawn timer that is reset and never
// credited, ageing out, the offsets, the fading and growing, the shared
// picture made at the first draw (never by an update) and released with the
// effect store before the device goes, and a missing picture.
#include "EffectPacks.h"
#include "EffectScene.h"
#include "PlainScene.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/WaterRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace {

const D3DXVECTOR3 kWading(10, -0.5f, 20);

class WaterRings : public ::testing::Test {
protected:
    void SetUp() override { rings.init(18, 0); }
    void TearDown() override { rings.release(); }
    size_t count() const { return rings.rings().size(); }

    WaterRingManager rings;
};

// Draws on the offscreen device from above the water plane.
class WaterRingDrawing : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        lookAt({0, 100, 0.01f}, {0, 0, 0}, {0, 0, 1});
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        rings.init(0, 18);
    }
    void TearDown() override {
        rings.release();
        WaterRingManager::releaseSharedArt();
        EffectScene::TearDown();
    }
    std::vector<D3DCOLOR> drawn() {
        clear(0xFF000000);
        device->BeginScene();
        rings.draw();
        device->EndScene();
        return pixels();
    }
    // The side of the square of pixels brighter than black, in world units
    // (100 above the plane with a 60 degree view: 768 pixels span 115.5).
    static float litSide(const std::vector<D3DCOLOR>& image) {
        int left = kWidth, right = -1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((image[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFF) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right < left ? 0 : static_cast<float>(right - left + 1);
    }
    static int brightest(const std::vector<D3DCOLOR>& image) {
        int best = 0;
        for (D3DCOLOR c : image) best = std::max(best, static_cast<int>(c >> 8 & 0xFF));
        return best;
    }

    WaterRingManager rings;
};

}  // namespace

TEST_F(WaterRings, TheBandIsOpenAtTheSurfaceAndAtItsDepth) {
    struct Case {
        float y;
        bool ring;
    };
    for (const Case& c : {Case{0, false}, Case{0.5f, false}, Case{-0.5f, true}, Case{-17.9f, true}, Case{-18, false},
                          Case{-30, false}}) {
        rings.init(0, 18);
        rings.update(0.01f, {0, c.y, 0}, true);
        EXPECT_EQ(count(), c.ring ? 1u : 0u) << c.y;
    }
}

TEST_F(WaterRings, ATimerResetTo005NeverCreditedMakesTheNextRings) {
    rings.update(0.01f, kWading, true);
    EXPECT_EQ(count(), 1u);
    EXPECT_NEAR(rings.timer(), 0.05f, 1e-7f);
    // 0.05 down to exactly 0 is not below 0: no ring yet.
    for (int i = 0; i < 4; ++i) rings.update(0.0125f, kWading, true);
    EXPECT_EQ(count(), 1u);
    rings.update(0.001f, kWading, true);
    EXPECT_EQ(count(), 2u);

    // Long updates: one ring each, the overshoot dropped.
    rings.init(0, 18);
    for (int i = 1; i <= 5; ++i) {
        rings.update(0.16f, kWading, true);
        EXPECT_EQ(count(), static_cast<size_t>(i));
        EXPECT_NEAR(rings.timer(), 0.05f, 1e-7f);
    }
}

TEST_F(WaterRings, RingsAgeOutAfterTwoSecondsWhateverTheUnitDoes) {
    rings.update(0.01f, kWading, true);
    ASSERT_EQ(count(), 1u);
    // Deep below the band and then with the flag off: none new, the old one ages.
    rings.update(1.0f, {0, -19, 0}, true);
    EXPECT_EQ(count(), 1u);
    rings.update(0.99f, kWading, false);
    ASSERT_EQ(count(), 1u);
    EXPECT_NEAR(rings.rings()[0].age, 1.99f, 1e-6f);
    // Outside the band the timer kept its value.
    EXPECT_NEAR(rings.timer(), 0.05f, 1e-7f);
    rings.update(0.02f, kWading, false);
    EXPECT_EQ(count(), 0u);
}

TEST_F(WaterRings, ARingOfAgeExactlyTwoStaysOneMoreUpdateWithAlphaZero) {
    rings.update(0.5f, kWading, true);  // born at age 0
    for (int i = 0; i < 4; ++i) rings.update(0.5f, kWading, false);
    ASSERT_EQ(count(), 1u);
    EXPECT_EQ(rings.rings()[0].age, 2.0f);
    EXPECT_EQ(WaterRingManager::ringAlpha(2), 0);
    EXPECT_EQ(WaterRingManager::ringAlpha(0), 15);
    EXPECT_EQ(WaterRingManager::ringAlpha(1), 7);  // 7.96875 truncated
    EXPECT_EQ(WaterRingManager::ringScale(0) * 10, 15);
    EXPECT_EQ(WaterRingManager::ringScale(2) * 10, 45);
    rings.update(1e-4f, kWading, false);
    EXPECT_EQ(count(), 0u);
}

TEST_F(WaterRings, OffsetsAreWholeNumbersFromMinusTwoToTwo) {
    seedEffectRandom(9);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) rings.update(0.06f, {0.25f, -1, -0.5f}, true);
    for (const WaterRing& ring : rings.rings()) {
        EXPECT_EQ(ring.position.y, 0);
        const float ox = ring.position.x - 0.25f, oz = ring.position.z + 0.5f;
        EXPECT_EQ(ox, std::round(ox));
        EXPECT_EQ(oz, std::round(oz));
        seen.insert(static_cast<int>(ox));
        seen.insert(static_cast<int>(oz));
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));  // the ends need two extreme draws
}

TEST_F(WaterRingDrawing, ARingGrowsFromSide15To45AndFadesLeavingThePlainScene) {
    const MountedPacks packs(MountedPacks::generatedArt());
    clear(0xFF000000);
    drawPlainScene(device);
    const std::vector<D3DCOLOR> plain = pixels();

    rings.update(0.01f, {0, -1, 0}, true);
    EXPECT_FALSE(WaterRingManager::sharedArtReady());  // the update made nothing on the device
    const float perUnit = 768 / (2 * 100 * std::tan(D3DXToRadian(30.f)));
    struct Step {
        float age, side;
    };
    int lastBrightness = 256;
    for (const Step& s : {Step{0, 15}, Step{0.5f, 22.5f}, Step{1.0f, 30}, Step{1.5f, 37.5f}}) {
        WaterRingManager one;
        one.init(0, 18);
        seedEffectRandom(1);
        one.update(0.01f, {0, -1, 0}, true);
        one.update(s.age, {0, -30, 0}, false);  // ages it, makes no other
        clear(0xFF000000);
        device->BeginScene();
        one.draw();
        device->EndScene();
        const std::vector<D3DCOLOR> image = pixels();
        // The picture's ring lies within 0.9 of the quad's half side.
        const float side = litSide(image) / perUnit;
        EXPECT_GT(side, s.side * (s.age + 1.01f) / (s.age + 1) * 0.7f) << s.age;
        EXPECT_LE(side, (s.age + 1.01f) * 15 + 1) << s.age;
        const int bright = brightest(image);
        EXPECT_GT(bright, 0) << s.age;
        EXPECT_LE(bright, lastBrightness) << s.age;
        lastBrightness = bright;
        one.release();
    }
    EXPECT_TRUE(WaterRingManager::sharedArtReady());
    clear(0xFF000000);
    drawPlainScene(device);
    EXPECT_EQ(pixels(), plain);
}

TEST_F(WaterRingDrawing, AMissingPictureDrawsNothingAndIsReportedOnce) {
    const MountedPacks packs(PackEntries{{"Resource\\effect\\other.dds", "x"}});
    rings.update(0.01f, {0, -1, 0}, true);
    testing::internal::CaptureStderr();
    const std::vector<D3DCOLOR> first = drawn();
    const std::vector<D3DCOLOR> second = drawn();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(litSide(first) + litSide(second), 0);
    EXPECT_NE(said.find("waterRing.dds"), std::string::npos);
    EXPECT_EQ(said.find("waterRing.dds"), said.rfind("waterRing.dds"));
    EXPECT_FALSE(WaterRingManager::sharedArtReady());
}

// The effect store's release frees the shared ring art while the device
// lives; its second release in the exit sweep frees nothing.
TEST_F(WaterRingDrawing, ReleasedWithTheStoreBeforeTheDeviceGoes) {
    const MountedPacks packs(MountedPacks::generatedArt());
    device->AddRef();
    const ULONG idle = device->Release();
    rings.update(0.01f, {0, -1, 0}, true);
    drawn();
    ASSERT_TRUE(WaterRingManager::sharedArtReady());
    device->AddRef();
    EXPECT_GT(device->Release(), idle);  // the picture and the quad hold the device
    PowderMagazine::getInstance()->releaseAll();
    EXPECT_FALSE(WaterRingManager::sharedArtReady());
    device->AddRef();
    EXPECT_EQ(device->Release(), idle);
    // The store's destructor in the exit sweep releases once more: nothing.
    PowderMagazine::getInstance()->releaseAll();
    device->AddRef();
    EXPECT_EQ(device->Release(), idle);
    // A later draw makes the art again.
    drawn();
    EXPECT_TRUE(WaterRingManager::sharedArtReady());
}
