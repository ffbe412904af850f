// The action command's routes on the real background worker: a unit walks
// round the sample field's wall band to its target, and commands destroyed
// at any moment of their request (waiting, searched, completed, collected)
// leave nothing running on them.
#include "tests/support/ActionBattle.h"
#include "tests/support/SampleTerrain.h"
#include "tests/support/Signals.h"

#include "commonlib/base/HeavyTaskQueue.h"
#include "game/units/ActionCommand.h"
#include "game/units/ActionCommand_pimpl.h"
#include "game/units/MapPathFindProvider.h"
#include "game/units/RouteQueue.h"
#include "tools/resgen/SampleBattlefield.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <thread>

using QZCommonLib::HeavyTaskQueue;
using QZCommonLib::IHeavyTaskClient;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTick = 1 / 30.0f;

// Holds the search of one chosen client until a cancel waits for it.
class GatedProvider : public MapPathFindProvider {
public:
    void process(IHeavyTaskClient* client) override {
        if (client == held.load()) {
            started.release();
            gate.acquire();
        }
        MapPathFindProvider::process(client);
    }
    std::atomic<IHeavyTaskClient*> held{nullptr};
    Semaphore started, gate;
};

class GateOpeningQueue : public HeavyTaskQueue {
public:
    explicit GateOpeningQueue(GatedProvider& provider) : provider_(provider) {}
    std::atomic<int> cancelsMeetingSearches{0};

protected:
    void waitingForProcess(IHeavyTaskClient* client) override {
        if (client != provider_.held.load()) return;
        ++cancelsMeetingSearches;
        provider_.gate.release();
    }

private:
    GatedProvider& provider_;
};

struct ThreadedActionCommand : testing::Test {
    std::unique_ptr<QZCommonLib::HeightMap> field = loadSampleBattlefield();
    GatedProvider provider;
    GateOpeningQueue worker{provider};
    HeavyTaskRouteQueue routes{worker};
    ActionBattle battle{field.get()};

    ThreadedActionCommand() {
        provider.setHeightMap(field.get());
        EXPECT_TRUE(worker.start(&provider));
    }
    ~ThreadedActionCommand() override {
        battle.units.clear();  // every command cancels before the worker stops
        worker.stop();
    }
    ActionCommand* command(CommandUnit& unit) {
        auto* command = new ActionCommand(&unit, nullptr, &battle.entryOf(unit), routes);
        unit.setCommand(command);
        return command;
    }
};

}  // namespace

TEST_F(ThreadedActionCommand, AUnitWalksRoundTheWallBandToItsTargetAndStopsInItsCardRange) {
    using Band = resgen::SampleObstacleBand;
    ActionUnitSpec kind;
    kind.forwardSpeed = 60;  // a sample unit's pace: 75 units a second
    kind.maxRange = 700;     // the target is engaged from the start
    CommandUnit& unit = battle.addUnit(0, -300, 0, kind);
    CommandUnit& target = battle.addUnit(1, 300, 0);
    unit.setHeading(-kPi / 2);  // facing the band and the target
    battle.action(unit).moveAiType = 5;
    battle.action(unit).range = 150;
    ActionCommand_pimpl& pimpl = command(unit)->impl();

    bool routed = false;
    float crossedAt = NAN;
    for (int tick = 0; tick < 3000; ++tick) {
        battle.see(unit, target);
        const float x = unit.position.x;
        battle.tick(kTick);
        if ((x < Band::kX) != (unit.position.x < Band::kX)) crossedAt = unit.position.z;
        routed = routed || unit.legCode == 14;
        // The logic waits for the worker as a running battle would.
        while (unit.legCode == 13 && pimpl.routeStatus.load() == ActionCommand_pimpl::RouteStatus::pending)
            std::this_thread::yield();
        const D3DXVECTOR3 d = target.position - unit.position;
        if (routed && D3DXVec3Length(&d) <= 180 && unit.legCode != 14) break;
    }
    EXPECT_TRUE(routed);
    EXPECT_GT(crossedAt, Band::kGapSouth);  // through the gap
    EXPECT_LT(crossedAt, Band::kGapNorth);
    const D3DXVECTOR3 d = target.position - unit.position;
    EXPECT_GE(D3DXVec3Length(&d), 120);  // within the card distance of 150, plus or minus 20 per cent
    EXPECT_LE(D3DXVec3Length(&d), 180);
    const D3DXVECTOR3 before = unit.position;
    for (int tick = 0; tick < 10; ++tick) battle.tick(kTick);
    EXPECT_EQ(unit.position, before);  // it stays there
}

// 200 commands ask for routes across the field and are destroyed, at seeded
// random moments: while waiting, while their search runs (the cancel then
// waits for the search), after the completion, after the logic took it.
TEST_F(ThreadedActionCommand, CommandsDestroyedAtAnyMomentOfTheirRequestLeaveNothingBehind) {
    std::mt19937 random(36);
    std::vector<CommandUnit*> units;
    for (int i = 0; i < 20; ++i) units.push_back(&battle.addUnit(0, -200, -300 + 20.0f * i));  // south of the gap
    CommandUnit& target = battle.addUnit(1, 300, 0);
    int heldSearches = 0;
    for (int n = 0; n < 200; ++n) {
        CommandUnit& unit = *units[static_cast<size_t>(n) % units.size()];
        ActionCommand_pimpl& pimpl = command(unit)->impl();
        pimpl.engagedTarget = &target;
        const int moment = static_cast<int>(random() % 4);
        if (moment == 1) provider.held = &pimpl;
        // Straight into the wall band's west side.
        unit.position = D3DXVECTOR3(resgen::SampleObstacleBand::kX - 15, 0, unit.position.z);
        pimpl.moveTo(D3DXVECTOR3(resgen::SampleObstacleBand::kX - 5, 0, unit.position.z));
        ASSERT_TRUE(pimpl.routePending) << n;
        switch (moment) {
            case 0:
                for (unsigned spin = random() % 2000; spin > 0; --spin) std::this_thread::yield();
                break;
            case 1:
                provider.started.acquire();  // the search runs and waits
                ++heldSearches;
                break;
            default:
                while (pimpl.routeStatus.load() == ActionCommand_pimpl::RouteStatus::pending) std::this_thread::yield();
                if (moment == 3) battle.tick(kTick);  // the logic takes the route
                break;
        }
        unit.setCommand(moment % 2 == 0 ? nullptr : new ActionCommand(&unit, nullptr, &battle.entryOf(unit), routes));
        provider.held = nullptr;
    }
    EXPECT_EQ(worker.cancelsMeetingSearches.load(), heldSearches);  // each held search met its cancel
    EXPECT_GT(heldSearches, 20);
}
