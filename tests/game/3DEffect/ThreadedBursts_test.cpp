// Spark bursts, ignition bursts and bullet-hit pieces in the battle's object
// list with the battle's two threads: a logic thread makes and updates them
// (and moves the unit some sparks follow) while the main thread flushes the
// list and draws it, over a fixed number of ticks and frames. Under
// ThreadSanitizer nothing may be reported: every draw reads only what its
// object's snapshot copied.
#include "EffectScene.h"
#include "HitArt.h"
#include "UnitWalker.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/BulletHitFxManager.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/Ignition.h"
#include "game/3DEffect/SparkBillboardEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

constexpr int kBursts = 100;  // of each kind
constexpr int kTicks = 300;
constexpr int kFrames = 40;
constexpr float kTick = 0.01f;

class ThreadedEffectBursts : public EffectScene {
protected:
    void SetUp() override {
        EffectScene::SetUp();
        lookAt({0, 60, -120}, {0, 0, 0}, {0, 1, 0});
        art = std::make_unique<HitArt>(3, 4, [this](const char*, size_t) {
            return std::make_unique<AdoptedTexture>(
                d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
        });
        smoke.setTexture(std::make_unique<AdoptedTexture>(
            d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0x80FFFFFFu; })));
        field = loadSampleBattlefield();
    }
    void TearDown() override {
        art.reset();
        EffectScene::TearDown();
    }

    // The logic thread's first tick: the bursts and the unit's walker.
    void spawn(QZCommonLib::AutonomousObjectList& list) {
        list.add(&unit.getObjectFace());
        list.add(new UnitWalker(unit));
        for (int i = 0; i < kBursts; ++i) {
            SparkParam p;
            sparkDefaults(p);
            p.sparkCount = 8;
            p.speedMin = 5;
            p.gravity = i % 2 == 0;
            p.streaks = i % 3 != 0;
            p.relative = i % 4 < 2;
            auto* sparks = new SparkBillboardEffect(p, {float(i % 10), 20, float(i / 10)}, &unit);
            auto animation = std::make_unique<UvAnimation>();
            animation->addSheet(HitArt::store().mcgTextures.texture(2), 16, false);
            animation->setFrames({{0, 100, -1, -1}, {5, 100, 0.5f, 1}});
            sparks->setAnimation(std::move(animation));
            sparks->setHeightMap(field.get());
            list.add(sparks);

            IgnitionParam q;
            q.setDefaults();
            q.count = 4;
            q.speedMin = 3;
            q.alphaMin = 200;
            q.startSize = 2;
            q.growMin = 1;
            q.useMaterial = true;
            q.material = &smoke;
            q.spin = i % 2 == 1;
            q.sheet = i % 3 == 0;
            q.duration = 3;
            q.translucent = i % 5;
            list.add(new Ignition(q, {float(i % 10), 10, float(i / 10)}, {0, 1, 0}, i % 7));
        }
    }

    std::unique_ptr<HitArt> art;
    QZCommonLib::Material smoke;
    std::unique_ptr<QZCommonLib::HeightMap> field;
    FakeCommandUnit shooter{0}, unit{1};
};

}  // namespace

TEST_F(ThreadedEffectBursts, ALogicThreadUpdatesBurstsWhileTheMainThreadFlushesAndDrawsThem) {
    std::unique_ptr<QZCommonLib::AutonomousObjectList> list = std::make_unique<QZCommonLib::AutonomousObjectList>(512);
    std::thread logic([&] {
        seedEffectRandom(5);
        spawn(*list);
        for (int tick = 0; tick < kTicks; ++tick) {
            if (tick % 10 == 0) {
                const D3DXVECTOR3 hit(float(tick % 7), 5, 0);
                list->add(new MachineGunHitFxManager(&shooter, &unit, nullptr, hit, {0, 0, 300}));
                list->add(new BeamRifleHitFxManager(&shooter, &unit, nullptr, hit, {0, 0, 300}));
            }
            list->update(kTick);
            std::this_thread::yield();
        }
    });
    for (int frame = 0; frame < kFrames; ++frame) drawListFrame(*list);
    logic.join();
    // What the last frame shows: something was drawn.
    list->flush();
    clear(0xFF000000);
    list->drawAll();
    list->drawTranslucentAll();
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_TRUE(std::any_of(image.begin(), image.end(), [](D3DCOLOR c) { return lit(c); }));
    list.reset();  // the bursts go before the art they draw with
}
