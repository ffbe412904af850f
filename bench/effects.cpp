// Whole frames of the battle scene with its effects at 1024 x 768: the
// sample battlefield through the scene renderer (shadows off, the flat
// water, clouds held still) and an object list of the battle's capacity,
// flushed and drawn by the renderer as the battle does, seen from above the
// open ground at a medium distance. The effect art is set up as the battle
// sets it up (the effect store, the muzzle share resource, the unit
// explosions' parameters).
//
//   Effects/plain       the field, the list empty
//   Effects/heavy-mix   the same with the effect viewer's heavy mix out on
//                       the open ground: 4 unit explosions burning for 1 s,
//                       then 4 ignition bursts of 200 particles, 20
//                       machine-gun hits, 20 beam hits, 50 billboard sets
//                       of 50 quads, a missile hit in the shallows, 20
//                       missiles in flight, the squad ring of flames and
//                       the twelve status kinds at magnitude 100 on a
//                       unit, ticked 0.1 s so that every piece is out, and
//                       then held: every frame draws the same snapshot
//   Effects/water-hit   one missile hit in the shallows (100 ribbons, 50 spray
//                       bursts), ticked 0.1 s and held
//   Effects/thrusters   a unit double's four thrusters in burst (30 s of
//                       thrust run before), ticked 0.01 s every frame, so
//                       that fire sprites are made and deleted every tick
//   Effects/flame-ring  the squad ring of flames alone (240 looping
//                       billboards drawn three times each), ticked 0.5 s
//   Effects/status-kinds all twelve status visuals at magnitude 100 on one
//                       unit, ticked 0.5 s
//   Effects/item-effects every item effect of the script's codes at once on
//                       the unit and its squad, ticked 1 s (every boost part
//                       out)
//   Effects/missiles    20 missiles in flight over the open ground, ticked
//                       0.6 s into their cruise (exhaust cones and smoke
//                       puffs out), and held
//   Effects/tracers     200 machine-gun tracers crossing the open ground,
//                       ticked 0.1 s (their muzzle flashes out) and held
//   Effects/beams       20 rifle beams of each side crossing it, ticked 0.5 s
//                       (every sparkle of their trails out) and held
// Per frame: the time (wall clock; the driver draws on threads of its own),
// and as counters the last frame's draw calls, GL calls, program switches,
// the main thread's CPU time per frame and the CPU time of the list's flush,
// and for the thrusters the objects made and freed per second of logic
// time. Each beside its glretrace replay, the driver's own cost of the same
// frames.
//
//   Effects/burst/machineGun      a machine-gun burst of 20 shots a second,
//                                 each a muzzle flash, a cartridge case and a
//                                 soil impact, over 10 s of logic time
//   Effects/burst/billboardSets   the same shots as three plain billboard
//                                 sets each (the machine-gun hit's flash)
// One frame every 0.1 s of logic time (ten ticks of 0.01 s), 100 frames a
// run; as counters the logic time per tick, and per frame the wall time,
// the main thread's CPU time, the draw calls and the GL calls.
#include "support/GlretraceReference.h"
#include "support/SampleField.h"

#include "Spawners.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/HitExplosionSpawns.h"

#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/CartridgeEffect.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/HitGroundFx.h"
#include "game/3DEffect/MachineGunHitExplosion.h"
#include "game/3DEffect/MuzzleEffect.h"
#include "game/3DEffect/MuzzleShareResource.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "game/units/BeamRifleBullet2.h"
#include "game/units/MachineGunBullet2.h"
#include "game/units/UnitTable.h"

#include <benchmark/benchmark.h>
#include <d3d9_layer.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <utility>

using namespace QZCommonLib;
using bench::SampleField;

namespace {

constexpr int kCapacity = 2000;
constexpr float kTick = 0.01f;
constexpr int kTicks = 10;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// The list's flush timed on the main thread.
class TimedList : public AutonomousObjectList {
public:
    TimedList() : AutonomousObjectList(kCapacity) {}
    void flush() override {
        const double start = threadCpuMs();
        AutonomousObjectList::flush();
        flushMs += threadCpuMs() - start;
    }
    void add(AutonomousObject* object) override {
        if (object != nullptr) ++added;
        AutonomousObjectList::add(object);
    }
    double flushMs = 0;
    long added = 0;
};

// The field, or null with the state skipped. The art once a process, as
// the battle sets it up before play (and keeps it to the end).
SampleField* readyField(benchmark::State& state) {
    SampleField& field = SampleField::instance();
    if (!field.ready()) {
        state.SkipWithError(field.error().c_str());
        return nullptr;
    }
    static const bool loaded = [] {
        if (!PowderMagazine::getInstance()->loadAll()) return false;
        MuzzleShareResource::getInstance()->load();
        UnitExplosionResource::getInstance()->setupParams();
        return true;
    }();
    if (!loaded) {
        state.SkipWithError("the effect art does not load");
        return nullptr;
    }
    return &field;
}

// The open ground's point, the camera looking at it.
D3DXVECTOR3 lookAtOpenGround(SampleField& field) {
    D3DXVECTOR3 at(-50.f, 0.f, 30.f);
    at.y = field.map().getHeight(at);
    AbstractCamera& camera = field.camera();
    camera.setLookAt(at, at + D3DXVECTOR3(60.f, 90.f, -140.f), D3DXVECTOR3(0.f, 1.f, 0.f));
    camera.updateView();
    return at;
}

enum class Scene { kPlain, kHeavyMix, kWaterHit, kThrusters, kFlameRing, kStatusKinds, kItemEffects, kMissiles, kTracers, kBeams };

// count bullets of a kind flying across the view along x, spread over rows
// 200 back to 200 ahead of at and 5 to 45 above the ground there; a weapon
// whose range outlasts the run.
template <class Bullet>
void flyAcross(AutonomousObjectList& list, const D3DXVECTOR3& at, int count, ICommandUnit* shooter) {
    static const WeaponSpec weapon = [] {
        WeaponSpec w;
        w.maxRange = 5000;
        return w;
    }();
    for (int i = 0; i < count; ++i) {
        const float row = static_cast<float>(i % 20), column = static_cast<float>(i / 20);
        const D3DXVECTOR3 start = at + D3DXVECTOR3(-200.f + 20.f * column, 5.f + 2.f * row, -100.f + 10.f * row);
        list.add(new Bullet(shooter, weapon, start, D3DXVECTOR3(600.f, 0.f, 0.f), nullptr));
    }
}

// The spawners of the registry whose names begin with the prefix (and end
// with the suffix), spawned at the site.
void spawnNamed(const effectviewer::SpawnerRegistry& registry, const effectviewer::SpawnSite& site,
                const std::string& prefix, const std::string& suffix = "") {
    for (const effectviewer::Spawner& spawner : registry.all())
        if (spawner.name.rfind(prefix, 0) == 0 && spawner.name.size() >= prefix.size() + suffix.size() &&
            spawner.name.compare(spawner.name.size() - suffix.size(), suffix.size(), suffix) == 0)
            spawner.spawn(site);
}

// Thrust long enough for the burst: 30 s, then the runs themselves.
constexpr float kBurstRun = 30.5f;
constexpr float kThrustHeld = 1e6f;

void runFrames(benchmark::State& state, Scene scene) {
    SampleField* field = readyField(state);
    if (field == nullptr) return;
    D3DXVECTOR3 at = lookAtOpenGround(*field);
    // The water hit over the river at x 0, on its surface.
    if (scene == Scene::kWaterHit) at = D3DXVECTOR3(0.f, 0.f, -700.f);
    AbstractCamera& camera = field->camera();
    if (scene == Scene::kWaterHit) {
        camera.setLookAt(at, at + D3DXVECTOR3(60.f, 90.f, -140.f), D3DXVECTOR3(0.f, 1.f, 0.f));
        camera.updateView();
    }
    TimedList list;
    {
        Draw3DEnvironment environment(&camera, nullptr, &field->map(), &list, {true, false, true});
        seedEffectRandom(1);
        const D3DXVECTOR3 north(0.f, 0.f, 1.f);
        // The unit the status visuals and item parts gather round.
        FakeCommandUnit unit;
        unit.position = unit.drawnPosition = at;
        // The side-1 shooter of the pink beams.
        FakeCommandUnit pinkShooter(1);
        const effectviewer::SpawnerRegistry registry = effectviewer::standardSpawners();
        const effectviewer::SpawnSite site{list, field->map(), at, north, nullptr, &unit};
        int ticks = kTicks;
        switch (scene) {
        case Scene::kPlain: break;
        case Scene::kHeavyMix:
            effectviewer::spawnHeavyMix(registry, site, 0);
            for (float t = 0; t < effectviewer::kHeavyMixLeadIn; t += kTick) list.update(kTick);
            effectviewer::spawnHeavyMix(registry, site, 1);
            break;
        case Scene::kFlameRing:
            registry.find("item-flame-ring")->spawn(site);
            ticks = 50;
            break;
        case Scene::kStatusKinds:
            spawnNamed(registry, site, "status-", "-100");
            ticks = 50;
            break;
        case Scene::kItemEffects:
            spawnNamed(registry, site, "item-code-");
            ticks = 100;
            break;
        case Scene::kMissiles:
            // Five abreast in four rows, fired away from the unit (no field to
            // meet here: the bench's bullets have no battle).
            for (int i = 0; i < 20; ++i) {
                effectviewer::SpawnSite row = site;
                row.at += D3DXVECTOR3(15.f * static_cast<float>(i % 5 - 2), 0.f, 30.f * static_cast<float>(i / 5 - 2));
                registry.find("missile-target-behind")->spawn(row);
            }
            ticks = 60;
            break;
        case Scene::kWaterHit: hitspawns::spawnWaterHit(list, at, north, nullptr, hitspawns::kShallowHeight); break;
        case Scene::kTracers: flyAcross<MachineGunBullet2>(list, at, 200, nullptr); break;
        case Scene::kBeams:
            flyAcross<BeamRifleBullet2>(list, at + D3DXVECTOR3(-300.f, 0.f, 0.f), 10, nullptr);
            flyAcross<BeamRifleBullet2>(list, at + D3DXVECTOR3(-300.f, 0.f, 30.f), 10, &pinkShooter);
            ticks = 50;
            break;
        case Scene::kThrusters: {
            auto* jump = new hitspawns::ThrusterJump(at, north, 1, kThrustHeld, kThrustHeld);
            list.add(jump);
            // The nozzles placed as a first draw places them, so that the run
            // before sprays as the frames will.
            list.update(kTick);
            jump->flames().placeNozzles();
            for (float t = 0; t < kBurstRun; t += kTick) {
                list.update(kTick);
                list.flush();
            }
            break;
        }
        }
        const bool ticking = scene == Scene::kThrusters;
        if (!ticking)
            for (int i = 0; i < ticks; ++i) list.update(kTick);
        auto frame = [&] {
            if (ticking) list.update(kTick);
            environment.render(&camera, 2);
        };
        for (int warmUp = 0; warmUp < 2; ++warmUp) field->frame(frame);
        list.flushMs = 0;
        list.added = 0;
        const int liveBefore = list.count();
        const double cpuBefore = threadCpuMs();
        for (auto _ : state) field->frame(frame);
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field->device());
        state.counters["draws"] = static_cast<double>(last.drawCalls);
        state.counters["gl_calls"] = static_cast<double>(last.glCalls);
        state.counters["program_switches"] = static_cast<double>(last.programSwitches);
        state.counters["cpu_ms"] = (threadCpuMs() - cpuBefore) / frames;
        state.counters["flush_ms"] = list.flushMs / frames;
        if (ticking) {
            // Objects made, and gone from the list (made less the growth of
            // those in it), per logic second.
            const double logicSeconds = frames * kTick;
            const double grown = static_cast<double>(list.count() - liveBefore);
            state.counters["made_per_s"] = static_cast<double>(list.added) / logicSeconds;
            state.counters["freed_per_s"] = (static_cast<double>(list.added) - grown) / logicSeconds;
        }
    }
    list.clear();
    list.flush();
}

[[maybe_unused]] const bool registered = [] {
    const std::pair<Scene, const char*> scenes[] = {{Scene::kPlain, "Effects/plain"},
                                                    {Scene::kHeavyMix, "Effects/heavy-mix"},
                                                    {Scene::kWaterHit, "Effects/water-hit"},
                                                    {Scene::kThrusters, "Effects/thrusters"},
                                                    {Scene::kFlameRing, "Effects/flame-ring"},
                                                    {Scene::kStatusKinds, "Effects/status-kinds"},
                                                    {Scene::kItemEffects, "Effects/item-effects"},
                                                    {Scene::kMissiles, "Effects/missiles"},
                                                    {Scene::kTracers, "Effects/tracers"},
                                                    {Scene::kBeams, "Effects/beams"}};
    for (const auto& [scene, label] : scenes)
        bench::registerFrameBenchmark(label, [scene](benchmark::State& state) { runFrames(state, scene); });
    return true;
}();

// ---------------------------------------------------------------- a burst

constexpr int kTicksPerShot = 5;   // 20 shots a logic second
constexpr int kBurstFrames = 100;  // 10 s

using Shoot = std::function<void(AutonomousObjectList&, int shot)>;

// kBurstFrames frames, each after ten ticks with shoot every fifth.
void burst(benchmark::State& state, const std::function<Shoot(SampleField&, const D3DXVECTOR3&)>& makeShoot) {
    SampleField* field = readyField(state);
    if (field == nullptr) return;
    const D3DXVECTOR3 at = lookAtOpenGround(*field);
    AbstractCamera& camera = field->camera();
    const Shoot shoot = makeShoot(*field, at);
    double tickSeconds = 0, frameSeconds = 0, drawMs = 0, draws = 0, glCalls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        seedEffectRandom(1);
        TimedList list;
        Draw3DEnvironment environment(&camera, nullptr, &field->map(), &list, {true, false, true});
        auto frame = [&] { environment.render(&camera, 2); };
        field->frame(frame);
        state.ResumeTiming();
        for (int f = 0, tick = 0; f < kBurstFrames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kTicks; ++i, ++tick) {
                if (tick % kTicksPerShot == 0) shoot(list, tick / kTicksPerShot);
                list.update(kTick);
            }
            tickSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double cpu = threadCpuMs();
            const auto drawn = std::chrono::steady_clock::now();
            field->frame(frame);
            frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - drawn).count();
            drawMs += threadCpuMs() - cpu;
            const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field->device());
            draws += static_cast<double>(last.drawCalls);
            glCalls += static_cast<double>(last.glCalls);
        }
        state.PauseTiming();
        list.clear();
        list.flush();
        state.ResumeTiming();
    }
    const double frames = static_cast<double>(state.iterations()) * kBurstFrames;
    state.counters["tick_us"] = tickSeconds * 1e6 / (frames * kTicks);
    state.counters["frame_ms"] = frameSeconds * 1e3 / frames;
    state.counters["frame_cpu_ms"] = drawMs / frames;
    state.counters["draws"] = draws / frames;
    state.counters["gl_calls"] = glCalls / frames;
}

// A shooter 60 short of the open ground's point, firing along +z and a
// little down; its bullets end on the ground ahead.
struct Range {
    Range(SampleField& field, const D3DXVECTOR3& at) : shooter(0, &game), origin(at - D3DXVECTOR3(0, 0, 60)) {
        game.heightMap = &field.map();
        map = &field.map();
    }
    D3DXVECTOR3 muzzle(int shot) const {
        return origin + D3DXVECTOR3(static_cast<float>(shot % 20) - 10.f, 10.f, 0.f);
    }
    D3DXVECTOR3 hit(int shot) const {
        D3DXVECTOR3 point = muzzle(shot) + kAim * 60.f;
        point.y = map->getHeight(point) + 0.5f;
        return point;
    }
    static inline const D3DXVECTOR3 kAim{0.05f, -0.1f, 1.f};
    FakeGameInformation game;
    FakeCommandUnit shooter;
    D3DXVECTOR3 origin;
    HeightMap* map = nullptr;
};

void machineGunBurst(benchmark::State& state) {
    burst(state, [](SampleField& field, const D3DXVECTOR3& at) -> Shoot {
        auto range = std::make_shared<Range>(field, at);
        return [range](AutonomousObjectList& list, int shot) {
            list.add(new MuzzleEffect(&range->shooter, nullptr, range->muzzle(shot), Range::kAim, 0.1f));
            list.add(new CartridgeEffect(&range->shooter, nullptr, range->muzzle(shot), Range::kAim));
            spawnHitGroundFx(1, nullptr, range->hit(shot), Range::kAim, list, range->map);
        };
    });
}
BENCHMARK(machineGunBurst)
    ->Name("Effects/burst/machineGun")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

void billboardSetBurst(benchmark::State& state) {
    burst(state, [](SampleField& field, const D3DXVECTOR3& at) -> Shoot {
        auto range = std::make_shared<Range>(field, at);
        return [range](AutonomousObjectList& list, int shot) {
            for (int i = 0; i < 3; ++i)
                list.add(new MachineGunHitExplosion({nullptr, nullptr, nullptr, range->hit(shot), {0, 0, 1}}));
        };
    });
}
BENCHMARK(billboardSetBurst)
    ->Name("Effects/burst/billboardSets")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace
