// Particle effects of every kind, rings and shells in the battle's object
// list with the battle's two threads: a logic thread spawns them around a
// walking unit, updates them and later stops and fades them, while the main
// thread flushes and draws the list. Under ThreadSanitizer nothing may be
// reported: the draws read only their snapshots, and the shells' meshes are
// made and drawn on the main thread alone.
#include "EffectScene.h"
#include "HitArt.h"
#include "UnitWalker.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/StatusShapeSpawns.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/ParticleEffect.h"
#include "game/3DEffect/RingEffect.h"
#include "game/3DEffect/SphereEffect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

using namespace statusshapes;

namespace {

constexpr int kTicks = 550;
constexpr int kStopTick = 150;
constexpr float kTick = 0.02f;

class ThreadedStatusShapes : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        lookAt({0, 40, -80}, {0, 0, 0}, {0, 1, 0});
        auto white = [this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(
                d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
        };
        art = std::make_unique<HitArt>(0, 0);
        HitArt::fill(HitArt::store().moveTextures, 2, white);
        HitArt::fill(HitArt::store().attackTextures, 1, white);
    }
    void TearDown() override {
        art.reset();
        EffectScene::TearDown();
    }

    std::unique_ptr<HitArt> art;
    FakeCommandUnit unit{0};
};

}  // namespace

TEST_F(ThreadedStatusShapes, ALogicThreadUpdatesStopsAndFadesThemWhileTheMainThreadDraws) {
    auto list = std::make_unique<QZCommonLib::AutonomousObjectList>(256);
    std::atomic<bool> done{false};
    std::atomic<int> frames{0};
    std::thread logic([&] {
        seedEffectRandom(9);
        list->add(&unit.getObjectFace());
        list->add(new UnitWalker(unit, 10, 1));
        std::vector<ParticleEffect*> particles = {
            spawnDiffuseParticles(*list, unit),  spawnGatheringParticles(*list, unit),
            spawnUnitJetParticles(*list, unit),  spawnSpiralParticles(*list, unit),
            spawnHitPerUpParticles(*list, unit), spawnHitPerDownParticles(*list, unit)};
        std::vector<RingEffect*> rings = {spawnDefaultRing(*list, unit), spawnSpinningFadingRing(*list, unit),
                                          spawnUpDownRing(*list, unit), spawnSphereUpDownRing(*list, unit)};
        spawnPulsingFadingSphere(*list, unit, false);
        spawnPulsingFadingSphere(*list, unit, true);
        SphereEffect* steady = new SphereEffect(&unit, 0.4f, 0xFFFFFFFF, true, 1);
        list->add(steady);
        for (int tick = 0; tick < kTicks; ++tick) {
            if (tick == kStopTick) {
                // Still in the list: none of these ends by itself this early
                // (the fading ring takes 4 s, the passing ones 6 s).
                for (ParticleEffect* effect : particles) effect->stop();
                rings[0]->setFadeRate(2);
                rings[2]->parameter().markFinished();  // the passes end; the fade then runs
                steady->startFadeOut(2);
            }
            list->update(kTick);
            // About one frame per ten ticks, so that every stage is drawn.
            while (frames < tick / 10 && frames < kTicks) std::this_thread::yield();
        }
        done = true;
    });
    bool drewSomething = false;
    while (!done || frames < 10) {
        list->flush();
        clear(0xFF000000);
        list->drawAll();
        list->drawTranslucentAll();
        if (frames++ % 4 == 0) {
            const std::vector<D3DCOLOR> image = pixels();
            drewSomething = drewSomething || std::any_of(image.begin(), image.end(), [](D3DCOLOR c) { return lit(c); });
        }
    }
    logic.join();
    EXPECT_TRUE(drewSomething);
    // 11 s of logic time: everything stopped or faded has ended, and the
    // frame after shows nothing.
    list->flush();
    clear(0xFF000000);
    list->drawAll();
    list->drawTranslucentAll();
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_TRUE(std::none_of(image.begin(), image.end(), [](D3DCOLOR c) { return c != 0xFF000000; }));
    list.reset();
}
