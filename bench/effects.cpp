// A whole frame of the battle scene with its effects at 1024 x 768: the
// sample battlefield through the scene renderer (shadows off, the flat
// water, clouds held still) and an object list of the battle's capacity,
// flushed and drawn by the renderer as the battle does, seen from above the
// open ground at a medium distance.
//
//   Effects/plain       the field, the list empty
//   Effects/heavy-mix   the same with the effect viewer's heavy mix out on
//                       the open ground (4 ignition bursts of 200 particles,
//                       20 machine-gun hits, 20 beam hits, 50 billboard sets
//                       of 50 quads, a missile hit in the shallows), ticked
//                       0.1 s so that every piece is out and then held: every
//                       frame draws the same snapshot
//   Effects/water-hit   one missile hit in the shallows (100 ribbons, 50 spray
//                       bursts), ticked 0.1 s and held
//   Effects/thrusters   a unit double's four thrusters in burst (30 s of
//                       thrust run before), ticked 0.01 s every frame, so
//                       that fire sprites are made and deleted every tick
// Per frame: the time (wall clock; the driver draws on threads of its own),
// and as counters the last frame's draw calls, GL calls, program switches,
// the main thread's CPU time per frame and the CPU time of the list's
// flush, and the objects made and freed per second of logic time. Each
// beside its glretrace replay, the driver's own cost of the same frames.
#include "support/GlretraceReference.h"
#include "support/SampleField.h"

#include "Spawners.h"
#include "tests/support/HitExplosionSpawns.h"

#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/EffectRandom.h"
#include "game/3DEffect/PowderMagazine.h"

#include <benchmark/benchmark.h>
#include <d3d9_layer.h>

#include <ctime>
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

// The list's flush timed on the main thread, and the objects added counted.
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

enum class Scene { kPlain, kHeavyMix, kWaterHit, kThrusters };

// Thrust long enough for the burst: 30 s, then the runs themselves.
constexpr float kBurstRun = 30.5f;
constexpr float kThrustHeld = 1e6f;

void runFrames(benchmark::State& state, Scene scene) {
    SampleField& field = SampleField::instance();
    if (!field.ready()) {
        state.SkipWithError(field.error().c_str());
        return;
    }
    // The art once a process, as the battle loads it before play.
    static const bool loaded = PowderMagazine::getInstance()->loadAll();
    if (!loaded) {
        state.SkipWithError("the effect art does not load");
        return;
    }
    // The open ground; the water hit over the river at x 0, on its surface.
    D3DXVECTOR3 at(-50.f, 0.f, 30.f);
    at.y = field.map().getHeight(at);
    if (scene == Scene::kWaterHit) at = D3DXVECTOR3(0.f, 0.f, -700.f);
    AbstractCamera& camera = field.camera();
    camera.setLookAt(at, at + D3DXVECTOR3(60.f, 90.f, -140.f), D3DXVECTOR3(0.f, 1.f, 0.f));
    camera.updateView();
    TimedList list;
    {
        Draw3DEnvironment environment(&camera, nullptr, &field.map(), &list, {true, false, true});
        seedEffectRandom(1);
        const D3DXVECTOR3 north(0.f, 0.f, 1.f);
        switch (scene) {
        case Scene::kPlain: break;
        case Scene::kHeavyMix: {
            const effectviewer::SpawnerRegistry registry = effectviewer::standardSpawners();
            effectviewer::spawnHeavyMix(registry, {list, field.map(), at, north, nullptr, nullptr});
            break;
        }
        case Scene::kWaterHit: hitspawns::spawnWaterHit(list, at, north, nullptr, hitspawns::kShallowHeight); break;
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
            for (int i = 0; i < kTicks; ++i) list.update(kTick);
        auto frame = [&] {
            if (ticking) list.update(kTick);
            environment.render(&camera, 2);
        };
        for (int warmUp = 0; warmUp < 2; ++warmUp) field.frame(frame);
        list.flushMs = 0;
        list.added = 0;
        const int liveBefore = list.count();
        const double cpuBefore = threadCpuMs();
        for (auto _ : state) field.frame(frame);
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field.device());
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
                                                    {Scene::kThrusters, "Effects/thrusters"}};
    for (const auto& [scene, label] : scenes) {
        const std::string name = label;
        auto run = [scene](benchmark::State& state) { runFrames(state, scene); };
        benchmark::RegisterBenchmark(name.c_str(), run)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
        bench::registerGlretraceReference(name, run);
    }
    return true;
}();

}  // namespace
