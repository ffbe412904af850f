// A node of the terrain's path-finding grid: a square of 1, 2 or 4 cells a
// side. HeightMap::buildPathGrid makes and links them; the map owns them.
#pragma once

#include "commonlib/field/AStarPathFinder.h"
#include "commonlib/field/HeightMap.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

namespace QZCommonLib {

class AStarNodeAttr : public IAStarNode {
public:
    // The square of size cells whose first (lowest x, lowest z) cell is (x, z)
    // in cells over the field; cell decides whether it can be entered, and
    // position is where routes pass through it.
    AStarNodeAttr(int x, int z, int size, const HeightMap::Sector* cell, const D3DXVECTOR3& position);

    // trunc of the 3D distance between the two nodes' positions.
    std::int32_t heuristic(const IAStarNode* goal) const override;
    std::int32_t edgeCost(int i) const override { return costs_[i]; }
    int neighbourCount() const override { return static_cast<int>(neighbours_.size()); }
    // Null while that neighbour's cell is impassable (read at search time).
    IAStarNode* neighbour(int i) const override;

    // Replaces the neighbours; each edge costs trunc of the distance between
    // the two positions.
    void link(std::vector<AStarNodeAttr*> neighbours);

    int x() const { return x_; }
    int z() const { return z_; }
    int size() const { return size_; }
    const HeightMap::Sector* cell() const { return cell_; }
    const D3DXVECTOR3& position() const { return position_; }
    const std::vector<AStarNodeAttr*>& neighbours() const { return neighbours_; }

    // The exact start or goal point a route request stores in its end nodes.
    D3DXVECTOR3 requestPosition{0.0f, 0.0f, 0.0f};

private:
    std::int16_t x_, z_;
    std::int32_t size_;
    std::vector<AStarNodeAttr*> neighbours_;
    const HeightMap::Sector* cell_;  // the cell at (x + size div 2, z + size div 2)
    std::vector<std::int32_t> costs_;
    D3DXVECTOR3 position_;
};

}  // namespace QZCommonLib
