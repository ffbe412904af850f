// Fire matrices asked on a second thread while the main thread poses and
// draws: the logic thread asks every model's fire matrix without pause; the
// main thread writes the pose record, poses the units and draws them. Under
// ThreadSanitizer nothing may race, every drawn frame must equal the frame
// drawn with the logic thread idle, and every answer the one given before.
#include "tests/support/DeviceFixture.h"
#include "tests/support/OffscreenFramework.h"
#include "tests/support/SampleUnitPacks.h"
#include "tests/support/UnitLineup.h"

#include <commonlib/models/OndemandSceneCache.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

using namespace QZCommonLib;

namespace {

constexpr size_t kUnits = 20;
constexpr int kFrames = 6;

class ThreadedVantorObject3D : public OffscreenFramework {
protected:
    void SetUp() override {
        OffscreenFramework::SetUp();
        if (HasFatalFailure()) return;
        packs = std::make_unique<SampleUnitPacks>();
        lineup = std::make_unique<UnitLineup>(kUnits, cache);
        lineup->look();
        // Every other unit plays its upper body (its legs stand still, as
        // the logic thread reads them); the others walk, idle above.
        for (size_t i = 0; i < kUnits; ++i) lineup->units()[i]->pose(1, i % 2 == 1, 0);
    }
    void TearDown() override {
        lineup.reset();
        cache.clear();
        packs.reset();
        OffscreenFramework::TearDown();
    }

    // Frame f's pose of every unit, written by the main thread: the walkers'
    // leg frames, the busy ones' upper frames, and the same pitch, yaw and
    // weapon as ever.
    void poseFor(int f) {
        for (size_t i = 0; i < kUnits; ++i) {
            PosedUnit& unit = *lineup->units()[i];
            unit.model().setArmPitch(0.1f * static_cast<float>(i % 3));
            unit.model().setTorsoYaw(-0.2f + 0.05f * static_cast<float>(i % 5));
            unit.model().setCurrentWeaponSlot(0);
            const int32_t step = static_cast<int32_t>(f * 7 + i);
            if (i % 2 == 0)
                unit.unit.setLegFrame((2 + step % 78) * VantorObject3D::kKeysPerFrame);
            else
                unit.unit.upperMotionFrame = (300 + step % 40) * VantorObject3D::kKeysPerFrame;
        }
    }
    std::vector<D3DCOLOR> drawFrame(int f) {
        poseFor(f);
        lineup->frame();
        return d3d9test::readTarget(device);
    }
    // Each unit's fire matrices of slot 0 (fire point 0) and of the current
    // slot (its last fire point).
    std::vector<D3DXMATRIX> fireMatrices() {
        std::vector<D3DXMATRIX> answers;
        for (const auto& unit : lineup->units()) {
            D3DXMATRIX m;
            answers.push_back(*unit->model().getFireMatrix(&m, &unit->unit, 0, 0));
            IWeapon* weapon = unit->model().getCurrentWeapon();
            answers.push_back(*unit->model().getFireMatrix(&m, &unit->unit, weapon->getFirePointCount() - 1, -1));
        }
        return answers;
    }

    std::unique_ptr<SampleUnitPacks> packs;
    OndemandSceneCache cache;
    std::unique_ptr<UnitLineup> lineup;
};

}  // namespace

TEST_F(ThreadedVantorObject3D, FireMatricesOnTheLogicThreadLeaveTheDrawsAlone) {
    poseFor(0);
    const std::vector<D3DXMATRIX> expected = fireMatrices();
    std::vector<std::vector<D3DCOLOR>> idle;
    for (int f = 0; f < kFrames; ++f) idle.push_back(drawFrame(f));
    // The units show, and the frames differ from one another.
    size_t lit = 0;
    for (D3DCOLOR c : idle[0]) lit += (c & 0xFFFFFF) != 0;
    ASSERT_GT(lit, idle[0].size() / 20);
    ASSERT_NE(idle[0], idle[1]);

    std::atomic<bool> stop{false};
    std::atomic<int> queries{0}, wrong{0};
    std::thread logic([&] {
        while (!stop.load()) {
            const std::vector<D3DXMATRIX> answers = fireMatrices();
            for (size_t i = 0; i < answers.size(); ++i)
                if (std::memcmp(&answers[i], &expected[i], sizeof(D3DXMATRIX)) != 0) ++wrong;
            ++queries;
        }
    });
    for (int f = 0; f < kFrames; ++f) {
        const std::vector<D3DCOLOR> drawn = drawFrame(f);
        const std::vector<D3DCOLOR>& want = idle[static_cast<size_t>(f)];
        ASSERT_EQ(drawn.size(), want.size());
        size_t differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != want[i];
        EXPECT_EQ(differing, 0u) << "pixels of frame " << f << " differ from the frame drawn alone";
    }
    // At least one round of queries ran beside the draws.
    while (queries.load() == 0) std::this_thread::yield();
    stop = true;
    logic.join();
    EXPECT_EQ(wrong.load(), 0);
}
