// One logic tick of the battle session on the sample field, with the
// benchmark's 8 units (four a side) and with 80, walking without commands
// (no models): the card-effect and platoon steps, the time keeper, the
// ground and spacing pass (quadratic in the units), the sight memories and
// the object list, which ticks the units themselves.
//
//   Session/tick/8, Session/tick/80
#include "bench/support/WalkingUnit.h"
#include "tests/support/HandBuiltSession.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/HeightMap.h"
#include "game/units/CommandUnit.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr float kTick = 0.009f;  // the logic thread's shortest pass

// A battle of count units on a grid 20 apart, two sides facing each other.
std::unique_ptr<HandBuiltSession> battleOf(int32_t count) {
    auto session = std::make_unique<HandBuiltSession>();
    session->heightMap = loadSampleBattlefield();
    const VantorSpec spec = bench::walkingUnitRecord();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t side = i % 2;
        const DropPoint drop{0, 1000 + static_cast<float>(i / 2 % 10) * 20, 0,
                             1000 + static_cast<float>(i / 20) * 20 + static_cast<float>(side) * 200, 0, 0, false};
        CommandUnit& unit = session->adopt(new CommandUnit(session.get(), spec, drop, side));
        unit.startWalkForward();
        unit.getMoveSpeed();
        session->getObjectList()->add(&unit.getObjectFace());
    }
    session->state = GameSession::kRunning;
    return session;
}

void tick(benchmark::State& state) {
    const std::unique_ptr<HandBuiltSession> session = battleOf(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(session->tick(kTick));
}
BENCHMARK(tick)->Name("Session/tick")->Arg(8)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace
