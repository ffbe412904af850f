#include "commonlib/field/AStarNodeAttr.h"

#include <cmath>

namespace QZCommonLib {

namespace {

// trunc of the distance, at most kMaxCost: the heights of a map can be any
// finite floats, whose distances need not fit an int.
std::int32_t truncatedDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    constexpr double kMaxCost = 1 << 24;
    const double dx = double{a.x} - b.x, dy = double{a.y} - b.y, dz = double{a.z} - b.z;
    const double distance = std::sqrt(dz * dz + dy * dy + dx * dx);
    return distance < kMaxCost ? static_cast<std::int32_t>(distance) : static_cast<std::int32_t>(kMaxCost);
}

// The grid of node pointers that buildPathGrid fills, one entry per cell.
class PathGrid {
public:
    explicit PathGrid(int cellsPerSide)
        : side_(cellsPerSide), entries_(static_cast<std::size_t>(cellsPerSide) * cellsPerSide, nullptr) {}

    bool inside(int x, int z) const { return x >= 0 && z >= 0 && x < side_ && z < side_; }
    AStarNodeAttr* at(int x, int z) const { return entries_[static_cast<std::size_t>(z) * side_ + x]; }
    void cover(AStarNodeAttr* node) {
        for (int dz = 0; dz < node->size(); ++dz) {
            for (int dx = 0; dx < node->size(); ++dx) entries_[static_cast<std::size_t>(node->z() + dz) * side_ + node->x() + dx] = node;
        }
    }

    // A free size x size square near (x, z): for size 1 the cell itself;
    // otherwise the first top-left corner (x + dx, z + dz), dz outer and dx
    // inner, both in 1 - size .. size - 2, whose square is inside and empty.
    bool findFreeSquare(int* x, int* z, int size) const {
        if (size == 1) return inside(*x, *z) && at(*x, *z) == nullptr;
        for (int dz = 1 - size; dz <= size - 2; ++dz) {
            for (int dx = 1 - size; dx <= size - 2; ++dx) {
                if (isFree(*x + dx, *z + dz, size)) {
                    *x += dx;
                    *z += dz;
                    return true;
                }
            }
        }
        return false;
    }

    // The distinct nodes beside node: the four edge cells for a single cell;
    // the ring round the square, corners included, for larger ones.
    std::vector<AStarNodeAttr*> neighboursOf(const AStarNodeAttr& node) const {
        std::vector<AStarNodeAttr*> found;
        auto take = [&](int x, int z) {
            if (!inside(x, z)) return;
            AStarNodeAttr* other = at(x, z);
            if (other == nullptr || other == &node) return;
            for (AStarNodeAttr* known : found) {
                if (known == other) return;
            }
            found.push_back(other);
        };
        const int x = node.x(), z = node.z(), size = node.size();
        if (size == 1) {
            take(x, z - 1);
            take(x, z + 1);
            take(x - 1, z);
            take(x + 1, z);
            return found;
        }
        for (int i = -1; i <= size; ++i) {
            take(x + i, z - 1);
            take(x + i, z + size);
            take(x - 1, z + i);
            take(x + size, z + i);
        }
        return found;
    }

private:
    bool isFree(int x, int z, int size) const {
        if (!inside(x, z) || !inside(x + size - 1, z + size - 1)) return false;
        for (int dz = 0; dz < size; ++dz) {
            for (int dx = 0; dx < size; ++dx) {
                if (at(x + dx, z + dz) != nullptr) return false;
            }
        }
        return true;
    }

    int side_;
    std::vector<AStarNodeAttr*> entries_;
};

}  // namespace

AStarNodeAttr::AStarNodeAttr(int x, int z, int size, const HeightMap::Sector* cell, const D3DXVECTOR3& position)
    : x_(static_cast<std::int16_t>(x)), z_(static_cast<std::int16_t>(z)), size_(size), cell_(cell), position_(position) {}

std::int32_t AStarNodeAttr::heuristic(const IAStarNode* goal) const {
    return truncatedDistance(position_, static_cast<const AStarNodeAttr*>(goal)->position_);
}

IAStarNode* AStarNodeAttr::neighbour(int i) const {
    AStarNodeAttr* next = neighbours_[i];
    return next->cell_->isImpassable() ? nullptr : next;
}

void AStarNodeAttr::link(std::vector<AStarNodeAttr*> neighbours) {
    neighbours_ = std::move(neighbours);
    costs_.clear();
    for (const AStarNodeAttr* next : neighbours_) costs_.push_back(truncatedDistance(position_, next->position_));
}

// ---------------------------------------------------------------- HeightMap

void HeightMap::buildPathGrid() {
    const int side = cellsPerSide();
    pathNodes_.clear();
    PathGrid grid(side);
    const float half = fieldWidth_ / 2.0f;
    auto makeNode = [&](int x, int z, int size) {
        D3DXVECTOR3 position(cellSize_ * (static_cast<float>(x) + 0.5f) - half, 0.0f,
                             cellSize_ * (static_cast<float>(z) + 0.5f) - half);
        position.y = getHeight(position);
        const Sector* cell = &cellAt(x + size / 2, z + size / 2);
        pathNodes_.push_back(std::make_unique<AStarNodeAttr>(x, z, size, cell, position));
        grid.cover(pathNodes_.back().get());
        return pathNodes_.back().get();
    };

    // Single cells wherever an object stands or the cell is impassable.
    std::vector<AStarNodeAttr*> frontier;
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) {
            if ((cellAt(x, z).flags() & (kImpassable | kObjectHere)) != 0) frontier.push_back(makeNode(x, z, 1));
        }
    }
    // A ring of single cells round them, then a ring of 2 x 2 squares round
    // that ring; the frontier nodes are all single cells.
    for (int size = 1; size <= 2; ++size) {
        std::vector<AStarNodeAttr*> next;
        for (const AStarNodeAttr* node : frontier) {
            const int x = node->x(), z = node->z(), s = node->size();
            auto tryAt = [&](int px, int pz) {
                if (grid.findFreeSquare(&px, &pz, size)) next.push_back(makeNode(px, pz, size));
            };
            for (int i = x - 1; i <= x + s; ++i) tryAt(i, z - 1);
            for (int i = x - 1; i <= x + s; ++i) tryAt(i, z + s);
            for (int i = z - 1; i <= z + s; ++i) tryAt(x - 1, i);
            for (int i = z - 1; i <= z + s; ++i) tryAt(x + s, i);
        }
        frontier = std::move(next);
    }
    // Open ground: the largest squares that fit, then smaller ones.
    for (int size : {4, 2, 1}) {
        for (int z = 0; z < side; ++z) {
            for (int x = 0; x < side; ++x) {
                int px = x, pz = z;
                if (grid.findFreeSquare(&px, &pz, size)) makeNode(px, pz, size);
            }
        }
    }

    for (const auto& node : pathNodes_) node->link(grid.neighboursOf(*node));
    for (int z = 0; z < side; ++z) {
        for (int x = 0; x < side; ++x) cellAt(x, z).pathNode_ = grid.at(x, z);
    }
}

}  // namespace QZCommonLib
