#include "tests/support/LiteralAStar.h"
#include "tests/support/TextTerrain.h"

#include "commonlib/field/AStarNodeAttr.h"
#include "commonlib/field/AStarPathFinder.h"
#include "commonlib/field/HeightMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using QZCommonLib::AStarNodeAttr;
using QZCommonLib::AStarPathFinder;
using QZCommonLib::HeightMap;
using QZCommonLib::IAStarNode;

namespace {

// A node of a hand-built graph with a fixed estimate (any goal), which may be
// inconsistent so that nodes get reopened and open nodes get cheaper. Logs
// each expansion (the first neighbour asked for) into a shared list.
class GraphNode : public IAStarNode {
public:
    GraphNode(int id, std::vector<int>* expansions) : id(id), expansions_(expansions) {}
    std::int32_t heuristic(const IAStarNode*) const override { return estimate; }
    std::int32_t edgeCost(int i) const override { return costs[i]; }
    int neighbourCount() const override { return static_cast<int>(next.size()); }
    IAStarNode* neighbour(int i) const override {
        if (i == 0) expansions_->push_back(id);
        return next[i];
    }

    int id;
    std::int32_t estimate = 0;
    std::vector<GraphNode*> next;
    std::vector<std::int32_t> costs;

private:
    std::vector<int>* expansions_;
};

struct Graph {
    std::vector<int> expansions;
    std::vector<std::unique_ptr<GraphNode>> nodes;

    explicit Graph(int count) {
        for (int i = 0; i < count; ++i) nodes.push_back(std::make_unique<GraphNode>(i, &expansions));
    }
    void link(int from, int to, int cost) {
        nodes[from]->next.push_back(nodes[to].get());
        nodes[from]->costs.push_back(cost);
    }
};

std::vector<int> ids(const std::vector<IAStarNode*>& path) {
    std::vector<int> out;
    for (const IAStarNode* node : path) out.push_back(static_cast<const GraphNode*>(node)->id);
    return out;
}

const std::vector<std::string> kWallRows = {
    "........", "...#....", "...#....", "S..#..G.", "...#....", "...#....", "........", "........",
};

}  // namespace

TEST(AStarPathFinder, RoutesOnHandMadeGridsHaveTheOptimalLength) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int length;  // -1: unreachable
    };
    const Case cases[] = {
        {"straight", {"........", "........", "........", "S......G", "........", "........", "........", "........"}, 140},
        {"around a wall", kWallRows, 240},
        {"through a gap",
         {"...#....", "...#....", "...#....", "S..#..G.", "...#....", "........", "...#....", "...#...."}, 200},
        {"unreachable",
         {"...#....", "...#....", "...#....", "S..#..G.", "...#....", "...#....", "...#....", "...#...."}, -1},
        {"goal walled in",
         {"........", "........", ".....###", "S....#G#", ".....###", "........", "........", "........"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTerrain text(c.rows);
        AStarNodeAttr* start = text.node('S');
        AStarNodeAttr* goal = text.node('G');
        AStarPathFinder finder;
        finder.setStart(start);
        finder.setGoal(goal);
        const bool found = finder.search();
        ASSERT_EQ(found, c.length >= 0);
        if (!found) continue;
        EXPECT_EQ(goal->g, c.length);
        const auto& path = finder.path();
        ASSERT_EQ(static_cast<int>(path.size()), c.length / 20 + 1);
        EXPECT_EQ(path.front(), start);
        EXPECT_EQ(path.back(), goal);
        for (std::size_t k = 1; k < path.size(); ++k) {
            const auto* a = static_cast<const AStarNodeAttr*>(path[k - 1]);
            const auto* b = static_cast<const AStarNodeAttr*>(path[k]);
            EXPECT_EQ(std::abs(a->x() - b->x()) + std::abs(a->z() - b->z()), 1) << "step " << k;
            EXPECT_FALSE(b->cell()->isImpassable());
        }
    }
}

TEST(AStarPathFinder, StartEqualToGoalIsASingleNodePath) {
    TextTerrain text({"........", "........", "........", "...S....", "........", "........", "........", "........"});
    AStarPathFinder finder;
    finder.setStart(text.node('S'));
    finder.setGoal(text.node('S'));
    ASSERT_TRUE(finder.search());
    EXPECT_EQ(finder.path(), std::vector<IAStarNode*>{text.node('S')});
}

TEST(AStarPathFinder, AFailedSearchKeepsThePreviousPath) {
    Graph graph(3);
    graph.link(0, 1, 5);
    AStarPathFinder finder;
    finder.setStart(graph.nodes[0].get());
    finder.setGoal(graph.nodes[1].get());
    ASSERT_TRUE(finder.search());
    finder.setGoal(graph.nodes[2].get());
    EXPECT_FALSE(finder.search());
    EXPECT_FALSE(finder.found());
    EXPECT_EQ(ids(finder.path()), (std::vector<int>{0, 1}));
}

// The start node still points at its parent from an earlier search; the
// route must end at the start instead of running on into that old tree
// (here: round the cycle 0 -> 1 -> 0).
TEST(AStarPathFinder, TheRouteEndsAtTheStartWhateverItsOldParent) {
    Graph graph(2);
    graph.link(0, 1, 10);
    graph.link(1, 0, 10);
    AStarPathFinder finder;
    finder.setStart(graph.nodes[0].get());
    finder.setGoal(graph.nodes[1].get());
    ASSERT_TRUE(finder.search());
    ASSERT_EQ(graph.nodes[1]->parent, graph.nodes[0].get());

    finder.setStart(graph.nodes[1].get());
    finder.setGoal(graph.nodes[0].get());
    ASSERT_TRUE(finder.search());
    EXPECT_EQ(ids(finder.path()), (std::vector<int>{1, 0}));
    EXPECT_EQ(graph.nodes[1]->parent, nullptr);
}

// Small costs and made-up estimates give many ties, open nodes that get
// cheaper and closed nodes that are reopened: the heap must expand the nodes
// in exactly the order of the re-sorted list, and find the same routes.
TEST(AStarPathFinder, ExpandsInTheOrderOfTheStablySortedListOnRandomGraphs) {
    std::mt19937 random(1234);
    int reopenedGraphs = 0;
    for (int round = 0; round < 3000; ++round) {
        const int count = 4 + static_cast<int>(random() % 30);
        Graph graph(count);
        for (int i = 0; i < count; ++i) {
            graph.nodes[i]->estimate = static_cast<int>(random() % 7);
            const int degree = 1 + static_cast<int>(random() % 4);
            for (int k = 0; k < degree; ++k) graph.link(i, static_cast<int>(random() % count), static_cast<int>(random() % 4));
        }
        const int start = static_cast<int>(random() % count);
        const int goal = static_cast<int>(random() % count);
        SCOPED_TRACE("round " + std::to_string(round));

        std::vector<IAStarNode*> literalPath;
        const bool literalFound = literalAStarSearch(graph.nodes[start].get(), graph.nodes[goal].get(), &literalPath);
        const std::vector<int> literalOrder = graph.expansions;
        graph.expansions.clear();

        AStarPathFinder finder;
        finder.setStart(graph.nodes[start].get());
        finder.setGoal(graph.nodes[goal].get());
        ASSERT_EQ(finder.search(), literalFound);
        ASSERT_EQ(graph.expansions, literalOrder);
        if (literalFound) {
            ASSERT_EQ(ids(finder.path()), ids(literalPath));
        }
        std::vector<int> seen(count, 0);
        for (int id : literalOrder) {
            if (++seen[id] == 2) {
                ++reopenedGraphs;
                break;
            }
        }
    }
    EXPECT_GT(reopenedGraphs, 100);  // the reopening paths were taken
}

// Random terrain: impassable cells and object cells give the grid a mix of
// single cells and 2 x 2 and 4 x 4 squares; routes between random cells.
TEST(AStarPathFinder, FindsTheRoutesOfTheStablySortedListOnRandomTerrain) {
    std::mt19937 random(99);
    for (int round = 0; round < 12; ++round) {
        HeightMap map(4, 8);
        const int side = map.cellsPerSide();
        for (int j = 0; j < map.verticesPerSide(); ++j) {
            for (int i = 0; i < map.verticesPerSide(); ++i) map.vertex(i, j).y = static_cast<float>(random() % 40);
        }
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                const unsigned roll = random() % 100;
                if (roll < 2) map.cellAt(x, z).setFlags(HeightMap::kImpassable | HeightMap::kObjectHere);
                else if (roll < 3) map.cellAt(x, z).setFlags(HeightMap::kObjectHere);
            }
        }
        map.buildPathGrid();
        int sizes[5] = {0, 0, 0, 0, 0};
        for (const auto& node : map.pathNodes()) ++sizes[node->size()];
        EXPECT_GT(sizes[1], 0);
        EXPECT_GT(sizes[2], 0);
        EXPECT_GT(sizes[4], 0);

        EXPECT_EQ(firstRouteDifference(map, 100 + round, 30), -1) << "round " << round;
    }
}

// Every cell is covered by exactly one node whose square holds it; single
// cells sit round the objects, larger squares in open ground; a single cell
// links only its four edge neighbours, a larger square its corners as well.
TEST(AStarPathFinder, ThePathGridTilesTheFieldAndLinksItsSquares) {
    HeightMap map(2, 8);
    map.cellAt(7, 7).setFlags(HeightMap::kImpassable | HeightMap::kObjectHere);
    map.buildPathGrid();
    const int side = map.cellsPerSide();
    int covered = 0;
    for (const auto& node : map.pathNodes()) covered += node->size() * node->size();
    EXPECT_EQ(covered, side * side);
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            const AStarNodeAttr* node = map.cellAt(x, z).pathNode();
            ASSERT_NE(node, nullptr);
            EXPECT_TRUE(x >= node->x() && x < node->x() + node->size() && z >= node->z() && z < node->z() + node->size())
                << x << "," << z;
        }
    }
    const AStarNodeAttr* seed = map.cellAt(7, 7).pathNode();
    EXPECT_EQ(seed->size(), 1);
    EXPECT_EQ(map.cellAt(0, 0).pathNode()->size(), 4);
    auto diagonal = [](const AStarNodeAttr& a, const AStarNodeAttr& b) {
        const bool besideX = b.x() + b.size() == a.x() || a.x() + a.size() == b.x();
        const bool besideZ = b.z() + b.size() == a.z() || a.z() + a.size() == b.z();
        return besideX && besideZ;
    };
    bool largeHasDiagonal = false;
    for (const auto& node : map.pathNodes()) {
        for (const AStarNodeAttr* next : node->neighbours()) {
            if (node->size() == 1) EXPECT_FALSE(diagonal(*node, *next)) << node->x() << "," << node->z();
            else largeHasDiagonal = largeHasDiagonal || diagonal(*node, *next);
        }
    }
    EXPECT_TRUE(largeHasDiagonal);
    EXPECT_EQ(seed->neighbours().size(), 4u);
}

// Nodes keep the marks of the last search that reached them: a second finder
// (a test's, a benchmark's) must not take them for its own.
TEST(AStarPathFinder, FindersTakeTurnsOverTheSameNodes) {
    TextTerrain text(kWallRows);
    for (int round = 0; round < 3; ++round) {
        AStarPathFinder finder;
        finder.setStart(text.node('S'));
        finder.setGoal(text.node('G'));
        ASSERT_TRUE(finder.search()) << "round " << round;
        EXPECT_EQ(text.node('G')->g, 240);
    }
}
