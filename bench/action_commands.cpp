// Forty units under the action command on the sample field (no models), and
// the route requests, in one run:
//
//   ActionCommands/tickWithCommands     one logic tick of every unit: 20
//                                       following a route round the open
//                                       ground, 20 circling them (strafing)
//   ActionCommands/tickWithoutCommands  the same units' tick with no command
//   ActionCommands/routeRoundTrip       one request from the wall band to a
//                                       target beyond it: queued, searched
//                                       on the background worker, completed
//                                       and taken by the logic
//   ActionCommands/routeSearchOnly      the provider's search of the same
//                                       route on the calling thread
#include "tests/support/ActionBattle.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/base/HeavyTaskQueue.h"
#include "game/units/ActionCommand.h"
#include "game/units/ActionCommand_pimpl.h"
#include "game/units/LegStates.h"
#include "game/units/MapPathFindProvider.h"
#include "game/units/RouteQueue.h"
#include "tools/resgen/SampleBattlefield.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr size_t kPairs = 20;
constexpr size_t kRingPoints = 36;
constexpr float kTick = 1.0f / 30;

// The field, the worker and the battle, made once.
struct Battle {
    std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    MapPathFindProvider provider;
    QZCommonLib::HeavyTaskQueue worker;
    HeavyTaskRouteQueue routes{worker};
    std::unique_ptr<ActionBattle> battle;
    std::vector<D3DXVECTOR3> ring;  // the followers' route round (-250, 0), radius 150
    std::vector<CommandUnit*> followers, strafers;

    static Battle& instance() {
        static Battle* battle = new Battle;
        return *battle;
    }

    ActionCommand* command(CommandUnit& unit) {
        auto* command = new ActionCommand(&unit, nullptr, &battle->entryOf(unit), routes);
        unit.setCommand(command);
        return command;
    }

private:
    Battle() {
        provider.setHeightMap(field.get());
        worker.start(&provider);
        battle = std::make_unique<ActionBattle>(field.get());
        for (size_t k = 0; k < kRingPoints; ++k) {
            const float a = static_cast<float>(k) * 6.2831853f / kRingPoints;
            const D3DXVECTOR3 p(-250 + 150 * std::cos(a), 0, 150 * std::sin(a));
            ring.emplace_back(p.x, field->getHeight(p), p.z);
        }
        ActionUnitSpec kind;
        kind.forwardSpeed = 60;
        for (size_t i = 0; i < kPairs; ++i) {
            const D3DXVECTOR3& at = ring[i * kRingPoints / kPairs];
            followers.push_back(&battle->addUnit(0, at.x, at.z, kind));
            strafers.push_back(&battle->addUnit(1, at.x, at.z + 100, kind));
            battle->action(*followers.back()).moveAiType = -1;  // the legs do nothing but follow
            battle->action(*strafers.back()).moveAiType = 1;
            battle->action(*strafers.back()).range = 100;
            battle->see(*strafers.back(), *followers.back());
        }
    }
};

void tick(Battle& battle, benchmark::State& state, bool withCommands) {
    std::vector<ActionCommand_pimpl*> following;
    for (size_t i = 0; i < kPairs; ++i) {
        if (!withCommands) {
            battle.followers[i]->setCommand(nullptr);
            battle.strafers[i]->setCommand(nullptr);
            continue;
        }
        following.push_back(&battle.command(*battle.followers[i])->impl());
        battle.command(*battle.strafers[i]);
        battle.strafers[i]->getTargetMemory()->add(battle.followers[i], 1);
    }
    size_t next = 0;
    for (auto _ : state) {
        // The followers' routes never run out: the ring again, from where
        // they stand.
        for (size_t i = 0; i < following.size(); ++i) {
            ActionCommand_pimpl& pimpl = *following[i];
            if (pimpl.waypoints.size() >= 4) continue;
            for (size_t k = 0; k < kRingPoints; ++k) pimpl.waypoints.push_back(battle.ring[(i + k + next) % kRingPoints]);
            pimpl.setLegState(&legStates::pathMove);
            pimpl.waypointBudget = 1000;
            ++next;
        }
        battle.battle->tick(kTick);
    }
}

void tickWithCommands(benchmark::State& state) { tick(Battle::instance(), state, true); }
BENCHMARK(tickWithCommands)->Name("ActionCommands/tickWithCommands");

void tickWithoutCommands(benchmark::State& state) { tick(Battle::instance(), state, false); }
BENCHMARK(tickWithoutCommands)->Name("ActionCommands/tickWithoutCommands");

// A unit against the band's west side with its target beyond the band.
struct Requester {
    Battle& battle = Battle::instance();
    CommandUnit& unit = battle.battle->addUnit(0, resgen::SampleObstacleBand::kX - 15, -200);
    CommandUnit& target = battle.battle->addUnit(1, 300, -200);
    ActionCommand_pimpl& pimpl = battle.command(unit)->impl();

    Requester() { pimpl.engagedTarget = &target; }
    // Into the wall with no route in hand, then the wait for the worker, and
    // the logic's take; false when no route came.
    bool roundTrip() {
        pimpl.waypoints.clear();
        pimpl.routeReady = false;
        unit.position.x = resgen::SampleObstacleBand::kX - 15;
        pimpl.moveTo(D3DXVECTOR3(resgen::SampleObstacleBand::kX - 5, unit.position.y, unit.position.z));
        while (pimpl.routeStatus.load() == ActionCommand_pimpl::RouteStatus::pending) std::this_thread::yield();
        return pimpl.collectRoute() && pimpl.routeReady;
    }
};

void routeRoundTrip(benchmark::State& state) {
    Requester requester;
    for (auto _ : state) {
        if (!requester.roundTrip()) state.SkipWithError("no route");
    }
}
BENCHMARK(routeRoundTrip)->Name("ActionCommands/routeRoundTrip");

void routeSearchOnly(benchmark::State& state) {
    Requester requester;
    requester.roundTrip();  // sets the request's two ends
    MapPathFindProvider search;
    search.setHeightMap(requester.battle.field.get());
    for (auto _ : state) {
        search.process(&requester.pimpl);
        if (!search.found()) state.SkipWithError("no route");
    }
    state.counters["routePoints"] = static_cast<double>(search.route().size());
}
BENCHMARK(routeSearchOnly)->Name("ActionCommands/routeSearchOnly");

}  // namespace
