#include "commonlib/field/AStarPathFinder.h"

#include <algorithm>
#include <atomic>

namespace QZCommonLib {

namespace {

// Orders the heap so that its top is the smallest (f, order).
template <class Entry>
bool leavesLater(const Entry& a, const Entry& b) {
    return a.f != b.f ? a.f > b.f : a.order > b.order;
}

// Sums of costs stop at a ceiling far below the int range, so that no graph,
// however wild its costs, overflows them; ordinary maps never reach it.
std::int32_t addCosts(std::int32_t a, std::int32_t b) {
    constexpr std::int64_t kCeiling = std::int64_t{1} << 30;
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{a} + b, kCeiling));
}

// Nodes keep the serial of the last search that reached them, whichever
// finder ran it, so serials are unique across all finders.
std::uint64_t nextSearchSerial() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

AStarPathFinder::AStarPathFinder()
    : start_(nullptr), goal_(nullptr), found_(false), searchSerial_(0), expansion_(0), nextOrder_(0) {}

AStarPathFinder::~AStarPathFinder() = default;

bool AStarPathFinder::search() {
    searchSerial_ = nextSearchSerial();
    heap_.clear();
    nextOrder_ = 0;
    found_ = false;

    // The start's parent is cleared: it may still point into an earlier
    // search's tree, and the path is rebuilt back to the start.
    start_->g = 0;
    start_->f = 0;
    start_->h = start_->heuristic(goal_);
    start_->parent = nullptr;
    start_->searchSerial_ = searchSerial_;
    start_->touchedIn_ = 0;  // before every expansion of this finder
    open(start_);

    while (IAStarNode* node = popOpen()) {
        if (node == goal_) {
            found_ = true;
            break;
        }
        node->state_ = IAStarNode::State::kClosed;
        expand(node);
    }
    if (found_) rebuildPath();
    return found_;
}

void AStarPathFinder::open(IAStarNode* node) {
    node->state_ = IAStarNode::State::kOpen;
    node->order_ = nextOrder_++;
    heap_.push_back({node->f, node->order_, node});
    std::push_heap(heap_.begin(), heap_.end(), leavesLater<OpenEntry>);
}

IAStarNode* AStarPathFinder::popOpen() {
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), leavesLater<OpenEntry>);
        const OpenEntry entry = heap_.back();
        heap_.pop_back();
        IAStarNode* node = entry.node;
        // An entry is stale once its node was re-keyed or closed.
        if (node->state_ == IAStarNode::State::kOpen && node->order_ == entry.order) return node;
    }
    return nullptr;
}

void AStarPathFinder::expand(IAStarNode* node) {
    ++expansion_;
    dropped_.clear();
    appended_.clear();
    const int count = node->neighbourCount();
    for (int i = 0; i < count; ++i) {
        IAStarNode* next = node->neighbour(i);
        if (next == nullptr) continue;
        const std::int32_t g = addCosts(node->g, node->edgeCost(i));
        if (next->searchSerial_ != searchSerial_) {
            next->searchSerial_ = searchSerial_;
            next->g = g;
            next->h = next->heuristic(goal_);
            next->parent = node;
            next->f = addCosts(g, next->h);
            next->state_ = IAStarNode::State::kOpen;
            next->touchedIn_ = expansion_;
            appended_.push_back(next);
            continue;
        }
        const std::int32_t f = addCosts(g, next->h);
        if (next->state_ == IAStarNode::State::kOpen) {
            if (g < next->g) {
                next->g = g;
                next->parent = node;
            }
            if (f < next->f) {
                // It keeps its place until the expansion ends; remember where
                // that was (an entry appended in this expansion keeps its turn
                // among the appended ones).
                if (next->touchedIn_ != expansion_) {
                    dropped_.push_back({next->f, next->order_, next});
                    next->touchedIn_ = expansion_;
                }
                next->f = f;
                next->parent = node;
            }
        } else if (f < next->f) {
            // Closed, and reached more cheaply: reopened at the end of the list.
            next->g = g;
            next->f = f;
            next->parent = node;
            next->state_ = IAStarNode::State::kOpen;
            next->touchedIn_ = expansion_;
            appended_.push_back(next);
        }
    }
    settleOrders();
}

// The stable re-sort after an expansion puts a node whose f dropped behind the
// unchanged nodes of its new f (they stood before it), in the order the
// dropped nodes stood in, and all of them before the nodes appended by the
// expansion. Fresh order numbers in exactly that sequence give the heap the
// same order.
void AStarPathFinder::settleOrders() {
    std::sort(dropped_.begin(), dropped_.end(),
              [](const Dropped& a, const Dropped& b) { return leavesLater(b, a); });
    for (const Dropped& entry : dropped_) open(entry.node);
    for (IAStarNode* node : appended_) open(node);
}

void AStarPathFinder::rebuildPath() {
    path_.clear();
    for (IAStarNode* node = goal_; node != start_; node = node->parent) path_.push_back(node);
    path_.push_back(start_);
    std::reverse(path_.begin(), path_.end());
}

}  // namespace QZCommonLib
