// Forty battle units on the sample field without commands (no models):
//
//   CommandUnits/logicTick    one logic tick of every unit: the slicing, the
//                             timers, the sight circle and the publishing,
//                             with the walk motions advanced by the tick
//   CommandUnits/motionsOnly  the same motion advance alone: what the
//                             unit's own tick adds to it
//   CommandUnits/snapshot     the snapshot pass of every unit: the copy of
//                             the published state and the terrain snap
#include "bench/support/WalkingUnit.h"
#include "tests/support/GameDoubles.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/models/TimeKeeper.h"
#include "game/units/CommandUnit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr size_t kUnits = 40;
constexpr float kTick = 1.0f / 30;

// The field, the battle and the walking units, made once.
struct Battle {
    std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    FakeGameInformation game;
    VantorSpec spec = bench::walkingUnitRecord();
    std::vector<std::unique_ptr<CommandUnit>> units;

    static Battle& instance() {
        static Battle* battle = new Battle;
        return *battle;
    }

private:
    Battle() {
        game.heightMap = field.get();
        for (size_t i = 0; i < kUnits; ++i) {
            const DropPoint drop{0, 1000 + static_cast<float>(i % 8) * 20, 0, 1000 + static_cast<float>(i / 8) * 20,
                                 0, 0, false};
            units.push_back(std::make_unique<CommandUnit>(&game, spec, drop, static_cast<int32_t>(i % 2)));
            units.back()->startWalkForward();
            units.back()->getMoveSpeed();
        }
    }
};

void advanceMotions() {
    QZCommonLib::TimeKeeper::getInstance()->advance(static_cast<int32_t>(kTick * QZCommonLib::kTimeUnitsPerSecond));
}

void logicTick(benchmark::State& state) {
    Battle& battle = Battle::instance();
    QZCommonLib::AutonomousObjectList list(4);
    for (auto _ : state) {
        for (const auto& unit : battle.units) unit->getObjectFace().update(list, kTick);
        advanceMotions();
    }
}
BENCHMARK(logicTick)->Name("CommandUnits/logicTick");

void motionsOnly(benchmark::State& state) {
    Battle::instance();
    for (auto _ : state) advanceMotions();
}
BENCHMARK(motionsOnly)->Name("CommandUnits/motionsOnly");

void snapshot(benchmark::State& state) {
    Battle& battle = Battle::instance();
    for (auto _ : state)
        for (const auto& unit : battle.units) unit->getObjectFace().onSnapshot();
}
BENCHMARK(snapshot)->Name("CommandUnits/snapshot");

}  // namespace
