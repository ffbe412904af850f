// Muzzle flashes, cartridge cases, bazooka fire and ground impacts of a
// machine-gun burst in the battle's object list with the battle's two
// threads: a logic thread fires 20 shots a second and updates the list (the
// first bazooka shot loads the shared animations there) while the main
// thread flushes and draws it. Under ThreadSanitizer nothing may be
// reported.
#include "EffectPacks.h"
#include "ShotScene.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/SampleTerrain.h"
#include "tests/support/ShotEffectSpawns.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/EffectRandom.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

constexpr int kTicks = 300;
constexpr int kFrames = 40;
constexpr float kTick = 0.01f;

class ThreadedShots : public ShotScene {
protected:
    void SetUp() override {
        ShotScene::SetUp();
        packs = std::make_unique<MountedPacks>(MountedPacks::generatedArt());
        lookAt({0, 40, -80}, {0, 0, 0}, {0, 1, 0});
        HitArt::store().cartridgeModel = std::make_unique<QZCommonLib::Object3D>("Resource\\bullet\\G2TAMA37.GDS");
        field = loadSampleBattlefield();
        game.heightMap = field.get();
        MuzzleShareResource::getInstance()->unload();
    }
    void TearDown() override {
        ShotScene::TearDown();
        packs.reset();
    }

    std::unique_ptr<MountedPacks> packs;
    std::unique_ptr<QZCommonLib::HeightMap> field;
    FakeGameInformation game;
    FakeCommandUnit shooter{0, &game};
};

}  // namespace

TEST_F(ThreadedShots, ALogicThreadFiresABurstWhileTheMainThreadFlushesAndDrawsIt) {
    auto list = std::make_unique<QZCommonLib::AutonomousObjectList>(512);
    std::thread logic([&] {
        seedEffectRandom(9);
        for (int tick = 0; tick < kTicks; ++tick) {
            if (tick % 5 == 0) {
                const D3DXVECTOR3 muzzle(float(tick % 11) - 5, field->getHeight({0, 0, 0}) + 6, 0);
                const D3DXVECTOR3 aim(0.1f, -0.2f, 1);
                shotspawns::spawnMuzzleFlash(*list, muzzle, aim, &shooter, nullptr);
                shotspawns::spawnCartridge(*list, muzzle, aim, &shooter, nullptr);
                D3DXVECTOR3 hit = muzzle + aim * 30;
                hit.y = field->getHeight(hit);
                spawnHitGroundFx(tick / 5 % 4, nullptr, hit, aim, *list, field.get());
            }
            if (tick % 50 == 0) shotspawns::spawnBazookaMuzzle(*list, {0, 10, 0}, {0, 0, 40}, &shooter, nullptr);
            list->update(kTick);
            std::this_thread::yield();
        }
    });
    for (int frame = 0; frame < kFrames; ++frame) {
        list->flush();
        clear(0xFF000000);
        list->drawAll();
        list->drawTranslucentAll();
    }
    logic.join();
    list->flush();
    clear(0xFF000000);
    list->drawTranslucentAll();
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_TRUE(std::any_of(image.begin(), image.end(), [](D3DCOLOR c) { return lit(c); }));
    list.reset();  // the effects go before the art they draw with
}
