// Route searches per second over the sample battlefield's path grid: the
// program's search beside a plain textbook A* with a binary heap and the
// classic search that stably re-sorts its whole open list, in one run.
#include "tests/support/LiteralAStar.h"
#include "tests/support/SampleTerrain.h"

#include "commonlib/field/AStarNodeAttr.h"
#include "commonlib/field/AStarPathFinder.h"
#include "commonlib/field/HeightMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <queue>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

using QZCommonLib::AStarNodeAttr;
using QZCommonLib::AStarPathFinder;
using QZCommonLib::HeightMap;
using QZCommonLib::IAStarNode;

namespace {

// The map is loaded on the first call and kept until the process ends, so the raw node pointers
// held in a Route stay valid across benchmarks.
HeightMap& battlefield() {
    static std::unique_ptr<HeightMap> map = loadSampleBattlefield();
    return *map;
}

using Route = std::pair<IAStarNode*, IAStarNode*>;

// Corner to corner (south-west to north-east, round the town), or many
// short hops of up to 12 cells.
std::vector<Route> routes(bool shortHops) {
    HeightMap& map = battlefield();
    const int side = map.cellsPerSide();
    // One route, one cell in from the edge at both ends. Neither cell is checked for being
    // passable here; a blocked end would show only as a failed search.
    if (!shortHops) return {{map.cellAt(1, 1).pathNode(), map.cellAt(side - 2, side - 2).pathNode()}};
    std::vector<Route> out;
    // The fixed seed makes every call draw the same 64 hops, so the three searches are timed on
    // identical work.
    std::mt19937 random(11);
    while (out.size() < 64) {
        const int x = static_cast<int>(random() % side), z = static_cast<int>(random() % side);
        // The remainder is cast to int before 12 is taken off, giving -12 to 12; unsigned
        // arithmetic would wrap below zero. With x = 5 and a remainder of 0, the sum is -7 and is
        // clamped to 0.
        const int gx = std::clamp(x + static_cast<int>(random() % 25) - 12, 0, side - 1);
        const int gz = std::clamp(z + static_cast<int>(random() % 25) - 12, 0, side - 1);
        if (map.cellAt(x, z).isImpassable() || map.cellAt(gx, gz).isImpassable()) continue;
        out.push_back({map.cellAt(x, z).pathNode(), map.cellAt(gx, gz).pathNode()});
    }
    return out;
}

// The textbook form: a binary heap of (f, node) with stale entries skipped,
// and a hash map of the nodes' search state.
bool textbookSearch(IAStarNode* start, IAStarNode* goal, std::vector<IAStarNode*>* path) {
    struct State {
        std::int32_t g;
        IAStarNode* parent;
        bool closed;
    };
    std::unordered_map<IAStarNode*, State> states;
    using Entry = std::pair<std::int32_t, IAStarNode*>;
    // std::greater puts the smallest f on top; entries of equal f are ordered by node address.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    states[start] = {0, nullptr, false};
    open.push({start->heuristic(goal), start});
    while (!open.empty()) {
        IAStarNode* node = open.top().second;
        open.pop();
        State& state = states[node];
        // A node is pushed again whenever a cheaper way to it is found, so its older, dearer
        // entries surface after it is closed.
        if (state.closed) continue;
        // Tested when the goal is popped, not when it is first pushed, as a cheaper way to it may
        // still be waiting in the heap.
        if (node == goal) {
            path->clear();
            for (IAStarNode* n = goal; n != nullptr; n = states[n].parent) path->push_back(n);
            std::reverse(path->begin(), path->end());
            return true;
        }
        state.closed = true;
        const std::int32_t g = state.g;
        for (int i = 0; i < node->neighbourCount(); ++i) {
            IAStarNode* next = node->neighbour(i);
            if (next == nullptr) continue;
            const std::int32_t u = g + node->edgeCost(i);
            // One lookup both inserts a new node and finds a known one. If next holds g = 30 and u
            // is 24, the state is overwritten and pushed again; at u = 30 or more it is left
            // alone.
            auto [it, fresh] = states.try_emplace(next, State{u, node, false});
            if (!fresh) {
                if (it->second.closed || u >= it->second.g) continue;
                it->second = {u, node, false};
            }
            open.push({u + next->heuristic(goal), next});
        }
    }
    return false;
}

template <class Search>
void runSearches(benchmark::State& state, Search search) {
    const std::vector<Route> work = routes(state.range(0) != 0);
    std::size_t steps = 0;
    for (auto _ : state) {
        for (const Route& route : work) {
            std::vector<IAStarNode*> path;
            if (!search(route.first, route.second, &path)) state.SkipWithError("no route");
            steps += path.size();
        }
    }
    benchmark::DoNotOptimize(steps);
    // Items are routes, 1 or 64 per iteration, so the rate reads as searches per second for either
    // argument.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(work.size()));
    state.counters["nodes"] = static_cast<double>(battlefield().pathNodes().size());
}

void BM_AStarPathFinder(benchmark::State& state) {
    // Built once outside the timed loop and reused by each search, whereas textbookSearch makes
    // its map and heap anew per call. Copying the path out is timed.
    AStarPathFinder finder;
    runSearches(state, [&](IAStarNode* start, IAStarNode* goal, std::vector<IAStarNode*>* path) {
        finder.setStart(start);
        finder.setGoal(goal);
        if (!finder.search()) return false;
        *path = finder.path();
        return true;
    });
}

void BM_TextbookAStar(benchmark::State& state) { runSearches(state, textbookSearch); }

void BM_StableSortAStar(benchmark::State& state) { runSearches(state, literalAStarSearch); }

}  // namespace

// Argument 0: corner to corner; 1: 64 short hops.
BENCHMARK(BM_AStarPathFinder)->Arg(0)->Arg(1);
BENCHMARK(BM_TextbookAStar)->Arg(0)->Arg(1);
BENCHMARK(BM_StableSortAStar)->Arg(0)->Arg(1);
