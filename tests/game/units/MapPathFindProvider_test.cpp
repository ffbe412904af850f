#include "tests/support/Signals.h"
#include "tests/support/TextTerrain.h"

#include "commonlib/base/HeavyTaskQueue.h"
#include "game/units/IPathInfo.h"
#include "game/units/MapPathFindProvider.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

using QZCommonLib::HeavyTaskQueue;
using QZCommonLib::HeightMap;
using QZCommonLib::IHeavyTaskClient;
using QZCommonLib::IHeavyTaskProvider;

namespace {

// A requester as a unit's command is one: it hands the provider its two ends,
// copies the route in the completion call on the worker and then raises the
// ready flag that its own thread polls; it cancels before it dies.
class Requester : public IHeavyTaskClient, public IPathInfo {
public:
    Requester(HeavyTaskQueue& queue, D3DXVECTOR3 start, D3DXVECTOR3 goal)
        : queue_(queue), start_(start), goal_(goal) {}
    ~Requester() override { queue_.cancel(this); }

    D3DXVECTOR3 getStart() override {
        started.release();
        return start_;
    }
    D3DXVECTOR3 getGoal() override {
        if (holdGoal) goalGate.acquire();
        return goal_;
    }
    void finished(bool cancelled, IHeavyTaskProvider* provider) override {
        auto* paths = static_cast<MapPathFindProvider*>(provider);
        completions.fetch_add(1);
        if (alsoCount != nullptr) alsoCount->fetch_add(1);
        found = !cancelled && paths->found();
        if (found) waypoints = paths->route();
        ready.store(true, std::memory_order_release);
    }

    std::atomic<bool> ready{false};
    std::atomic<int> completions{0};
    bool found = false;
    std::vector<D3DXVECTOR3> waypoints;
    Semaphore started;
    std::atomic<int>* alsoCount = nullptr;  // counts completions beyond the requester's life
    bool holdGoal = false;                  // getGoal waits for goalGate
    Semaphore goalGate;

private:
    HeavyTaskQueue& queue_;
    D3DXVECTOR3 start_, goal_;
};

// Opens the requester's goal gate once a cancel starts waiting for the search
// it interrupts, so that the cancel surely meets the search mid-way.
class CancelAwareQueue : public HeavyTaskQueue {
protected:
    void waitingForProcess(IHeavyTaskClient* client) override { static_cast<Requester*>(client)->goalGate.release(); }
};

const std::vector<std::string> kWall = {
    "........", "...#....", "...#....", "S..#..G.", "...#....", "...#....", "........", "........",
};

// The provider on a worker over the walled map, for as long as it lives.
template <class Queue>
struct RouteWorker {
    RouteWorker() {
        provider.setHeightMap(&text.map());
        EXPECT_TRUE(queue.start(&provider));
    }
    TextTerrain text{kWall};
    MapPathFindProvider provider;
    Queue queue;  // stopped first
};

std::vector<D3DXVECTOR3> routeOf(MapPathFindProvider& provider, HeavyTaskQueue& queue, D3DXVECTOR3 start,
                                 D3DXVECTOR3 goal, bool* found) {
    Requester requester(queue, start, goal);
    provider.process(&requester);
    *found = provider.found();
    return provider.route();
}

}  // namespace

// The route runs from the exact start point through the node centres to the
// goal cell's centre, round the wall.
TEST(MapPathFindProvider, RoutesFromTheStartPointToTheGoalCellCentre) {
    TextTerrain text(kWall);
    MapPathFindProvider provider;
    provider.setHeightMap(&text.map());
    HeavyTaskQueue idle;
    const D3DXVECTOR3 start = text.centre('S') + D3DXVECTOR3(3.0f, 0.0f, -4.0f);
    const D3DXVECTOR3 goal = text.centre('G') + D3DXVECTOR3(-6.0f, 0.0f, 2.0f);
    bool found = false;
    const std::vector<D3DXVECTOR3> route = routeOf(provider, idle, start, goal, &found);
    ASSERT_TRUE(found);
    ASSERT_EQ(route.size(), 13u);  // 240 units of single-cell steps
    EXPECT_EQ(route.front(), start);
    EXPECT_EQ(route.back(), text.centre('G'));
    for (const D3DXVECTOR3& point : route) {
        D3DXVECTOR3 probe = point;
        EXPECT_EQ(text.map().collideUnit(&probe), 0) << point.x << "," << point.z;
    }
}

TEST(MapPathFindProvider, FindsNoRouteOffTheMapIntoAWallOrToAnUnreachableGoal) {
    TextTerrain walled({"...#....", "...#....", "...#....", "S..#.#G#", "...#....", "...#....", "...#....", "...#...."});
    MapPathFindProvider provider;
    provider.setHeightMap(&walled.map());
    HeavyTaskQueue idle;
    const D3DXVECTOR3 off(1000.0f, 0.0f, 0.0f);
    struct Case {
        const char* name;
        D3DXVECTOR3 start, goal;
    } cases[] = {
        {"goal beyond the wall", walled.centre('S'), walled.centre('G')},
        {"start off the map", off, walled.centre('G')},
        {"goal off the map", walled.centre('S'), -off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = true;
        routeOf(provider, idle, c.start, c.goal, &found);
        EXPECT_FALSE(found);
    }
    provider.setHeightMap(nullptr);
    bool found = true;
    routeOf(provider, idle, walled.centre('S'), walled.centre('S'), &found);
    EXPECT_FALSE(found);
}

// The worker runs the search and hands the waypoints back in the completion;
// the requester's thread sees them once the ready flag is up.
TEST(ThreadedMapPathFindProvider, TheCompletionReachesARequesterPollingItsReadyFlag) {
    RouteWorker<HeavyTaskQueue> worker;
    TextTerrain& text = worker.text;
    Requester requester(worker.queue, text.centre('S'), text.centre('G'));
    worker.queue.request(&requester);
    while (!requester.ready.load(std::memory_order_acquire)) Sleep(1);
    EXPECT_TRUE(requester.found);
    ASSERT_EQ(requester.waypoints.size(), 13u);
    EXPECT_EQ(requester.waypoints.back(), text.centre('G'));
}

// A requester destroyed while its search runs cancels first: the cancel waits
// for the search, no completion arrives, and the requester is then freed.
TEST(ThreadedMapPathFindProvider, ARequesterDestroyedMidSearchGetsNoCompletion) {
    RouteWorker<CancelAwareQueue> worker;
    TextTerrain& text = worker.text;
    CancelAwareQueue& queue = worker.queue;
    std::atomic<int> completions{0};
    auto requester = std::make_unique<Requester>(queue, text.centre('S'), text.centre('G'));
    requester->holdGoal = true;
    requester->alsoCount = &completions;
    queue.request(requester.get());
    requester->started.acquire();
    requester.reset();  // cancels; the search goes on and finishes meanwhile
    EXPECT_EQ(completions.load(), 0);

    // The queue still serves later requests normally.
    Requester next(queue, text.centre('S'), text.centre('G'));
    queue.request(&next);
    while (!next.ready.load(std::memory_order_acquire)) Sleep(1);
    EXPECT_TRUE(next.found);
    EXPECT_EQ(next.completions.load(), 1);
    queue.stop();
}
