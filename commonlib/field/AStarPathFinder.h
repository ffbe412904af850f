// The A* search over an abstract graph of nodes with integer costs. The
// program has one, run by the route-search provider on the background worker.
#pragma once

#include <cstdint>
#include <vector>

namespace QZCommonLib {

// A node of the search graph. The search writes g, f, h and parent; they keep
// the values of the last search that reached the node.
class IAStarNode {
public:
    virtual ~IAStarNode() = default;

    // Estimate of the cost to the goal; the search stores it as h.
    virtual std::int32_t heuristic(const IAStarNode* goal) const = 0;
    // Cost of the edge to neighbour i.
    virtual std::int32_t edgeCost(int i) const = 0;
    virtual int neighbourCount() const = 0;
    // Neighbour i, or null when it cannot be entered now.
    virtual IAStarNode* neighbour(int i) const = 0;

    std::int32_t g = 0;  // cost from the start
    std::int32_t f = 0;  // g + h
    std::int32_t h = 0;  // heuristic to the goal
    IAStarNode* parent = nullptr;

private:
    friend class AStarPathFinder;
    enum class State : std::uint8_t { kUnseen, kOpen, kClosed };

    // Search bookkeeping, valid while searchSerial_ is the running search's.
    std::uint64_t searchSerial_ = 0;
    std::uint64_t touchedIn_ = 0;  // expansion (of the running finder) that last dropped or appended it
    std::uint64_t order_ = 0;      // open-list order among equal f
    State state_ = State::kUnseen;
};

// Best-first search from start to goal. Nodes leave the open list in the
// order of the classic formulation that stably re-sorts the whole list by f
// after every expansion (earlier entries first among equal f); a binary heap
// keyed by (f, order number) reproduces that order at logarithmic cost, so
// routes are the same, ties included.
class AStarPathFinder {
public:
    AStarPathFinder();
    virtual ~AStarPathFinder();

    void setStart(IAStarNode* start) { start_ = start; }
    void setGoal(IAStarNode* goal) { goal_ = goal; }

    // Runs until the goal leaves the open list or the list is empty; no step
    // limit (the closed set bounds it). True when the goal was reached; the
    // path then holds the nodes from start to goal, both included. A failed
    // search keeps the previous path. Start and goal must be set.
    bool search();

    bool found() const { return found_; }
    const std::vector<IAStarNode*>& path() const { return path_; }

private:
    struct OpenEntry {
        std::int32_t f;
        std::uint64_t order;
        IAStarNode* node;
    };
    // Key of a node whose f dropped during an expansion, before the drop.
    struct Dropped {
        std::int32_t f;
        std::uint64_t order;
        IAStarNode* node;
    };

    void open(IAStarNode* node);
    IAStarNode* popOpen();
    void expand(IAStarNode* node);
    void settleOrders();
    void rebuildPath();

    IAStarNode* start_;
    IAStarNode* goal_;
    std::vector<IAStarNode*> path_;
    bool found_;

    std::uint64_t searchSerial_;
    std::uint64_t expansion_;
    std::uint64_t nextOrder_;
    std::vector<OpenEntry> heap_;  // stale entries are skipped when popped
    std::vector<Dropped> dropped_;
    std::vector<IAStarNode*> appended_;
};

}  // namespace QZCommonLib
