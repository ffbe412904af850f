// A blade clash at its peak on the effect viewer's stage, with the generated
// art: two sample sabre units face to face at their strike, the clash's
// manager between them and played 1.4 s, into the timeline's second burst.
// Written as blade_clash_peak.png in the test's working folder for looking
// at; the test checks that the clash lights the point 14.5 above the
// fighters' midpoint and stays round it.
#include "EffectStage.h"

#include "tests/support/ColourNear.h"
#include "tests/support/PosedUnit.h"
#include "tests/support/SampleUnitRecords.h"
#include "tests/support/SceneFixture.h"

#include "game/3DEffect/EffectRandom.h"
#include "game/units/TsubazeriHitEffectManager.h"
#include "game/units/UnitTable.h"
#include "tools/resgen/SampleUnits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace effectviewer;
using sceneviewer::SceneViewer;

namespace {

constexpr int kTileWidth = 512, kTileHeight = 384;
constexpr float kTick = 0.01f, kPeak = 1.4f;

class BladeClashPictures : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        if (HasFatalFailure()) return;
        seedEffectRandom(9);
        stage = std::make_unique<EffectStage>(false);
    }
    void TearDown() override {
        if (stage) stage->removeEffects();
        fighters.clear();
        cache.clear();
        stage.reset();
        SceneFixture::TearDown();
    }

    // A sample sabre unit at its strike, on the ground at foot.
    PosedUnit& fighter(D3DXVECTOR3 foot, float heading) {
        const std::vector<resgen::SampleUnit>& kinds = resgen::sampleUnits();
        const size_t kind = static_cast<size_t>(
            std::find_if(kinds.begin(), kinds.end(), [](const resgen::SampleUnit& u) { return u.vtId == 1206; }) -
            kinds.begin());
        foot.y = stage->scene().terrain().getHeight(foot);
        fighters.push_back(std::make_unique<PosedUnit>(specs[kind], cache, foot, heading));
        PosedUnit& unit = *fighters.back();
        unit.model().setCurrentWeaponSlot(1);
        unit.pose(1, true, resgen::attackFrames("HAND_CC_S").fire);
        unit.unit.position = unit.unit.drawnPosition = foot;
        unit.unit.heading = unit.unit.drawnHeading = heading;
        stage->onUpdateThread([&] { stage->objects().add(&unit); });
        return unit;
    }

    std::unique_ptr<EffectStage> stage;
    QZCommonLib::OndemandSceneCache cache;
    const SampleUnitRecords specs;
    std::vector<std::unique_ptr<PosedUnit>> fighters;
};

}  // namespace

TEST_F(BladeClashPictures, AClashAtItsPeakLightsThePointAboveTheFighters) {
    // Beside the stage's own units on the open ground, the pair along z.
    const D3DXVECTOR3 middle = findPlace(stage->places(), "open")->point + D3DXVECTOR3(40, 0, 0);
    PosedUnit& attacker = fighter(middle - D3DXVECTOR3(0, 0, 6), D3DX_PI);
    PosedUnit& defender = fighter(middle + D3DXVECTOR3(0, 0, 6), 0);
    const D3DXVECTOR3 mid = (attacker.unit.position + defender.unit.position) * 0.5f;
    const D3DXVECTOR3 centre = mid + D3DXVECTOR3(0, 14.5f, 0);
    const sceneviewer::CameraPose pose{"side", centre + D3DXVECTOR3(45, 4, -20), centre};
    stage->tick(kTick);
    std::vector<D3DCOLOR> without, with;
    stage->frame(pose, 0.f, 0, &without);

    static const WeaponSpec sabre{};
    TsubazeriHitEffectManager* manager = nullptr;
    stage->onUpdateThread([&] {
        manager = new TsubazeriHitEffectManager(&attacker.unit, &defender.unit, sabre, attacker.unit.position,
                                                D3DXVECTOR3(0, 0, 1));
        stage->objects().add(manager);
    });
    for (float t = 0; t < kPeak - kTick / 2; t += kTick) stage->tick(kTick);
    EXPECT_GT(stage->effectsLive(), 5) << "the second burst is out";
    stage->frame(pose, 0.f, 0, &with);

    int cx = 0, cy = 0;
    ASSERT_TRUE(stage->project(centre, &cx, &cy));
    // Lit where the flashes sit, and only round them: within the reach of
    // the sparks (50 a second for their flip-book) and the largest flash,
    // 25 round the centre.
    int rimX = 0, rimY = 0;
    ASSERT_TRUE(stage->project(centre + D3DXVECTOR3(0, 25, 0), &rimX, &rimY));
    const int radius = std::abs(cy - rimY);
    int near = 0, far = 0;
    for (int y = 0; y < SceneViewer::kHeight; ++y)
        for (int x = 0; x < SceneViewer::kWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * SceneViewer::kWidth + x;
            if (colourDifference(with[i], without[i]) <= 24) continue;
            const int dx = x - cx, dy = y - cy;
            (dx * dx + dy * dy <= radius * radius ? near : far)++;
        }
    const size_t at = static_cast<size_t>(cy) * SceneViewer::kWidth + cx;
    EXPECT_GT(colourDifference(with[at], without[at]), 24) << "the flash at the centre";
    EXPECT_GT(near, 1000);
    EXPECT_LT(far, near / 50);

    std::vector<D3DCOLOR> tile(static_cast<size_t>(kTileWidth) * kTileHeight);
    const int x0 = std::clamp(cx - kTileWidth / 2, 0, SceneViewer::kWidth - kTileWidth);
    const int y0 = std::clamp(cy - kTileHeight / 2, 0, SceneViewer::kHeight - kTileHeight);
    for (int y = 0; y < kTileHeight; ++y)
        for (int x = 0; x < kTileWidth; ++x)
            tile[static_cast<size_t>(y) * kTileWidth + x] = with[static_cast<size_t>(y0 + y) * SceneViewer::kWidth + x0 + x];
    EXPECT_TRUE(sceneviewer::writePng(dir.previous() / "blade_clash_peak.png", tile, kTileWidth, kTileHeight));
}
