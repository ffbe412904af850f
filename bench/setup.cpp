// What the start button does before the first battle frame, on the shipped
// data set: the data set read from its files (loadBenchmarkSettings) and a
// new session set up from it (GameSession::setUp: the battlefield and its
// shadows, eight units with their models, the card cut-in scripts, the
// stand-ins' models, the effect resources). The session's tear-down is not
// timed. The program is started once (the shipped set laid out and the
// start-up run up to the main window); "first" is the first start's time,
// before anything of the battle was ever loaded. Budget from the start
// button to the first battle frame: one second.
//
//   SetUp/shippedSet
#include "tests/support/ShippedProgram.h"

#include "commonlib/models/OndemandSceneCache.h"
#include "game/battle/BenchmarkSettings.h"
#include "game/battle/GameSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <exception>
#include <memory>

namespace {

void shippedSet(benchmark::State& state) {
    ShippedProgram program;
    if (!program.started()) {
        state.SkipWithError("the start-up made no window");
        return;
    }
    QZCommonLib::OndemandSceneCache cache;
    double firstMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto session = std::make_unique<GameSession>(&cache);
        try {
            loadBenchmarkSettings();
            session->setUp(benchmarkSettings(), 1);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
        if (firstMs == 0)
            firstMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
    state.counters["first ms"] = firstMs;
}
// One call with a fixed count: the program starts once a process.
BENCHMARK(shippedSet)->Name("SetUp/shippedSet")->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
