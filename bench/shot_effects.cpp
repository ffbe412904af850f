// The logic side of a machine-gun burst: 20 shots a second for 10 s of logic
// time at ticks of 0.01 s, each shot a muzzle flash, a cartridge case over a
// level field and a soil impact, every tick updated and flushed as the
// battle does; against the same number of plain billboard-set effects (the
// machine-gun hit flash, three a shot, each lasting 1 s) in the same run. Logic time per tick; the effects
// draw nothing here (no device: the art has no pictures, the cases and
// bursts are made and moved all the same).
#include "tests/support/GameDoubles.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/CartridgeEffect.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/HitGroundFx.h"
#include "game/3DEffect/MachineGunHitExplosion.h"
#include "game/3DEffect/MuzzleEffect.h"
#include "game/3DEffect/PowderMagazine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>

namespace {

constexpr int kTicks = 1000;
constexpr int kTicksPerShot = 5;
constexpr float kTick = 0.01f;

// The art the logic reads, without pictures: the soil set's five entries
// and its tables (0.8 s each), the machine-gun flash's two entries and its
// 1 s table. Released when it goes.
class BurstArt {
public:
    BurstArt() {
        PowderMagazine& store = *PowderMagazine::getInstance();
        store.groundTextures.clear();
        for (int kind = 0; kind < 4; ++kind) store.groundTextures.push_back(std::make_unique<EffectTextureSet>());
        for (int i = 0; i < 5; ++i) store.groundTextures[1]->append(std::make_unique<QZCommonLib::Material>());
        auto soil = std::make_unique<std::map<int, UvAnimationFrameList>>();
        for (int variant = 0; variant <= 2; ++variant) (*soil)[variant] = {{0, 0.4f, 1, -1}, {0, 0.4f, 0.3f, -1}};
        store.groundAnimations[1] = std::move(soil);
        for (int i = 0; i < 2; ++i) store.mcgTextures.append(std::make_unique<QZCommonLib::Material>());
        store.mcg00Frames = {{0, 0.5f, 1, 0}, {17, 0.5f, 0.5f, 0}};
    }
    ~BurstArt() { PowderMagazine::getInstance()->releaseAll(); }
    BurstArt(const BurstArt&) = delete;
    BurstArt& operator=(const BurstArt&) = delete;
};

// A level field 320 wide and a shooter standing on it.
struct Range {
    Range() : map(4, 4) { game.heightMap = &map; }
    QZCommonLib::HeightMap map;
    FakeGameInformation game;
    FakeCommandUnit shooter{0, &game};
};

// 10 s of ticks with shoot(list, shot) every fifth tick; the mean tick time.
template <class Shoot>
void burst(benchmark::State& state, Shoot shoot) {
    BurstArt art;
    double seconds = 0;
    for (auto _ : state) {
        seedEffectRandom(1);
        QZCommonLib::AutonomousObjectList list(2000);
        const auto start = std::chrono::steady_clock::now();
        for (int tick = 0; tick < kTicks; ++tick) {
            if (tick % kTicksPerShot == 0) shoot(list, tick / kTicksPerShot);
            list.update(kTick);
            list.flush();
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["tick_us"] = seconds * 1e6 / (static_cast<double>(state.iterations()) * kTicks);
    state.counters["shots"] = kTicks / kTicksPerShot;
}

void machineGunShots(benchmark::State& state) {
    Range range;
    burst(state, [&range](QZCommonLib::AutonomousObjectList& list, int shot) {
        const D3DXVECTOR3 muzzle(0, 6, static_cast<float>(shot % 20)), aim(0.05f, -0.1f, 1);
        list.add(new MuzzleEffect(&range.shooter, nullptr, muzzle, aim, 0.1f));
        list.add(new CartridgeEffect(&range.shooter, nullptr, muzzle, aim));
        spawnHitGroundFx(1, nullptr, muzzle + aim * 60 + D3DXVECTOR3(0, 0.5f, 0), aim, list, &range.map);
    });
}
BENCHMARK(machineGunShots)->Name("ShotEffects/machineGunBurst")->Unit(benchmark::kMillisecond);

void billboardSets(benchmark::State& state) {
    burst(state, [](QZCommonLib::AutonomousObjectList& list, int shot) {
        const D3DXVECTOR3 hit(0, 0.5f, static_cast<float>(shot % 20));
        for (int i = 0; i < 3; ++i) list.add(new MachineGunHitExplosion({nullptr, nullptr, nullptr, hit, {0, 0, 1}}));
    });
}
BENCHMARK(billboardSets)->Name("ShotEffects/plainBillboardSets")->Unit(benchmark::kMillisecond);

}  // namespace
