// The A* search in its classic form: an open list that is stably re-sorted by
// f after every expansion, and tree sets for membership. Slow, but its order
// is the reference that AStarPathFinder must reproduce (tests and benchmark).
#pragma once

#include "commonlib/field/AStarNodeAttr.h"
#include "commonlib/field/AStarPathFinder.h"
#include "commonlib/field/HeightMap.h"

#include <list>
#include <random>
#include <set>
#include <vector>

inline bool literalAStarSearch(QZCommonLib::IAStarNode* start, QZCommonLib::IAStarNode* goal,
                               std::vector<QZCommonLib::IAStarNode*>* path) {
    using QZCommonLib::IAStarNode;
    std::list<IAStarNode*> open, closed;
    std::set<IAStarNode*> openSet, closedSet;
    start->g = 0;
    start->f = 0;
    start->h = start->heuristic(goal);
    start->parent = nullptr;
    open.push_back(start);
    openSet.insert(start);
    bool found = false;
    while (!open.empty()) {
        IAStarNode* node = open.front();
        open.pop_front();
        openSet.erase(node);
        if (node == goal) {
            found = true;
            break;
        }
        closed.push_back(node);
        closedSet.insert(node);
        for (int i = 0; i < node->neighbourCount(); ++i) {
            IAStarNode* next = node->neighbour(i);
            if (next == nullptr) continue;
            const int g = node->g + node->edgeCost(i);
            if (openSet.count(next) != 0) {
                if (g < next->g) {
                    next->g = g;
                    next->parent = node;
                }
                if (g + next->h < next->f) {
                    next->f = g + next->h;
                    next->parent = node;
                }
            } else if (closedSet.count(next) == 0) {
                next->g = g;
                next->h = next->heuristic(goal);
                next->parent = node;
                next->f = g + next->h;
                open.push_back(next);
                openSet.insert(next);
            } else if (g + next->h < next->f) {
                next->g = g;
                next->f = g + next->h;
                next->parent = node;
                closed.remove(next);
                closedSet.erase(next);
                open.push_back(next);
                openSet.insert(next);
            }
        }
        open.sort([](const IAStarNode* a, const IAStarNode* b) { return a->f < b->f; });  // stable
    }
    if (found) {
        path->clear();
        for (IAStarNode* node = goal; node != start; node = node->parent) path->insert(path->begin(), node);
        path->insert(path->begin(), start);
    }
    return found;
}

// Routes between `pairs` random cells of the map by both searches: the index
// of the first pair whose result or path differs, or -1 when all agree.
inline int firstRouteDifference(QZCommonLib::HeightMap& map, std::uint32_t seed, int pairs) {
    std::mt19937 random(seed);
    QZCommonLib::AStarPathFinder finder;
    const auto side = static_cast<std::uint32_t>(map.cellsPerSide());
    for (int pair = 0; pair < pairs; ++pair) {
        QZCommonLib::AStarNodeAttr* start = map.cellAt(static_cast<int>(random() % side), static_cast<int>(random() % side)).pathNode();
        QZCommonLib::AStarNodeAttr* goal = map.cellAt(static_cast<int>(random() % side), static_cast<int>(random() % side)).pathNode();
        std::vector<QZCommonLib::IAStarNode*> literal;
        const bool literalFound = literalAStarSearch(start, goal, &literal);
        finder.setStart(start);
        finder.setGoal(goal);
        if (finder.search() != literalFound || (literalFound && finder.path() != literal)) return pair;
    }
    return -1;
}
