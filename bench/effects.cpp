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
//                       of 50 quads), ticked 0.1 s so that every piece is out
//                       and then held: every frame draws the same snapshot;
//                       with the squad ring of flames and the twelve status
//                       kinds at magnitude 100 on a unit
//   Effects/flame-ring  the squad ring of flames alone (240 looping
//                       billboards drawn three times each), ticked 0.5 s
//   Effects/status-kinds all twelve status visuals at magnitude 100 on one
//                       unit, ticked 0.5 s
//   Effects/item-effects every item effect of the script's codes at once on
//                       the unit and its squad, ticked 1 s (every boost part
//                       out)
// Per frame: the time (wall clock; the driver draws on threads of its own),
// and as counters the last frame's draw calls, GL calls, program switches and
// the CPU time of the list's flush. Each beside its glretrace replay, the
// driver's own cost of the same frames.
#include "support/GlretraceReference.h"
#include "support/SampleField.h"

#include "Spawners.h"

#include "tests/support/GameDoubles.h"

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

// The list's flush timed on the main thread.
class TimedList : public AutonomousObjectList {
public:
    TimedList() : AutonomousObjectList(kCapacity) {}
    void flush() override {
        const double start = threadCpuMs();
        AutonomousObjectList::flush();
        flushMs += threadCpuMs() - start;
    }
    double flushMs = 0;
};

enum class Load { plain, heavyMix, flameRing, statusKinds, itemEffects };

// The spawners of a load and how long the list is ticked before the frames.
void spawnLoad(Load load, const effectviewer::SpawnerRegistry& registry, const effectviewer::SpawnSite& site,
               TimedList& list) {
    int ticks = kTicks;
    if (load == Load::heavyMix) effectviewer::spawnHeavyMix(registry, site);
    if (load == Load::flameRing) registry.find("item-flame-ring")->spawn(site);
    if (load == Load::statusKinds)
        for (const effectviewer::Spawner& spawner : registry.all())
            if (spawner.name.rfind("status-", 0) == 0 && spawner.name.size() > 4 &&
                spawner.name.compare(spawner.name.size() - 4, 4, "-100") == 0)
                spawner.spawn(site);
    if (load == Load::itemEffects)
        for (const effectviewer::Spawner& spawner : registry.all())
            if (spawner.name.rfind("item-code-", 0) == 0) spawner.spawn(site);
    if (load == Load::flameRing || load == Load::statusKinds) ticks = 50;
    if (load == Load::itemEffects) ticks = 100;
    for (int i = 0; i < ticks; ++i) list.update(kTick);
}

void runFrames(benchmark::State& state, Load load) {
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
    D3DXVECTOR3 at(-50.f, 0.f, 30.f);
    at.y = field.map().getHeight(at);
    AbstractCamera& camera = field.camera();
    camera.setLookAt(at, at + D3DXVECTOR3(60.f, 90.f, -140.f), D3DXVECTOR3(0.f, 1.f, 0.f));
    camera.updateView();
    TimedList list;
    {
        Draw3DEnvironment environment(&camera, nullptr, &field.map(), &list, {true, false, true});
        // The unit the status visuals and item parts gather round.
        FakeCommandUnit unit;
        unit.position = unit.drawnPosition = at;
        if (load != Load::plain) {
            seedEffectRandom(1);
            const effectviewer::SpawnerRegistry registry = effectviewer::standardSpawners();
            spawnLoad(load, registry, {list, field.map(), at, D3DXVECTOR3(0.f, 0.f, 1.f), nullptr, &unit}, list);
        }
        auto frame = [&] { environment.render(&camera, 2); };
        for (int warmUp = 0; warmUp < 2; ++warmUp) field.frame(frame);
        list.flushMs = 0;
        for (auto _ : state) field.frame(frame);
        const platform::d3d9::DeviceCounters last = platform::d3d9::lastFrameCounters(field.device());
        state.counters["draws"] = static_cast<double>(last.drawCalls);
        state.counters["gl_calls"] = static_cast<double>(last.glCalls);
        state.counters["program_switches"] = static_cast<double>(last.programSwitches);
        state.counters["flush_ms"] = list.flushMs / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
    list.clear();
    list.flush();
}

[[maybe_unused]] const bool registered = [] {
    const std::pair<Load, const char*> loads[] = {{Load::plain, "Effects/plain"},
                                                  {Load::heavyMix, "Effects/heavy-mix"},
                                                  {Load::flameRing, "Effects/flame-ring"},
                                                  {Load::statusKinds, "Effects/status-kinds"},
                                                  {Load::itemEffects, "Effects/item-effects"}};
    for (const auto& [load, title] : loads) {
        const std::string name = title;
        auto run = [load = load](benchmark::State& state) { runFrames(state, load); };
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
