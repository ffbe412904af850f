// Slash hits, unit explosions and water rings in the battle's object list
// with the battle's two threads: a logic thread spawns them on unit doubles
// (the struck one walking, another wading into the river) and updates the
// list while the main thread flushes and draws it. Under ThreadSanitizer
// nothing may be reported: the draws read only their snapshots, the units'
// drawn positions and, for the rings, what the manager's lock guards.
#include "EffectPacks.h"
#include "EffectScene.h"
#include "UnitFxArt.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/WadingUnit.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/SlashHitEffectManager.h"
#include "game/3DEffect/UnitExplosionEffectManager.h"
#include "game/3DEffect/UnitExplosionResource.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

constexpr int kTicks = 300;
constexpr int kFrames = 40;
constexpr float kTick = 0.01f;

class ThreadedUnitHits : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        lookAt({0, 80, -120}, {0, 0, 0}, {0, 1, 0});
        packs = std::make_unique<MountedPacks>(MountedPacks::generatedArt());
        art = std::make_unique<UnitFxArt>([this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(
                d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
        });
        UnitExplosionResource::getInstance()->setupParams();
    }
    void TearDown() override {
        art.reset();
        WaterRingManager::releaseSharedArt();
        packs.reset();
        EffectScene::TearDown();
    }

    std::unique_ptr<MountedPacks> packs;
    std::unique_ptr<UnitFxArt> art;
    FakeCommandUnit striker{1};
    // Walks along x while it is struck; wades from the bank to deep water.
    WadingUnit struck{{-20, 0, 0}, {10, 0, 0}};
    WadingUnit wader{{0, 2, 30}, {5, -10, 0}};
};

}  // namespace

TEST_F(ThreadedUnitHits, ALogicThreadSpawnsAndUpdatesWhileTheMainThreadDraws) {
    auto list = std::make_unique<QZCommonLib::AutonomousObjectList>(512);
    std::thread logic([&] {
        seedEffectRandom(3);
        list->add(&struck.getObjectFace());
        list->add(&wader.getObjectFace());
        for (int tick = 0; tick < kTicks; ++tick) {
            if (tick % 20 == 0) spawnSaberSlashHit(*list, &striker, &struck);
            if (tick % 20 == 10) spawnHeatSlashHit(*list, &striker, &struck);
            if (tick % 60 == 5) spawnUnitExplosion(*list, {float(tick % 40) - 20, 0, 10});
            list->update(kTick);
            std::this_thread::yield();
        }
    });
    for (int frame = 0; frame < kFrames; ++frame) drawListFrame(*list);
    logic.join();
    drawListFrame(*list);
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_TRUE(std::any_of(image.begin(), image.end(), [](D3DCOLOR c) { return lit(c); }));
    EXPECT_FALSE(wader.rings.rings().empty());
    list.reset();  // the effects go before the units and the art
}
