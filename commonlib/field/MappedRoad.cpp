/*
 * Lays a road over the terrain lazily: a device reset only marks the ribbon dirty, and the next
 * draw rebuilds it through the ground filter before drawing it.
 */
#include "commonlib/field/MappedRoad.h"

#include "commonlib/field/HeightMap.h"

namespace QZCommonLib {

D3DXVECTOR3* RoadGenFilter::fix(D3DXVECTOR3* out, const D3DXVECTOR3& point) const {
    *out = D3DXVECTOR3(point.x, map_.getHeight(point) + 0.1f, point.z);
    return out;
}

MappedRoad::MappedRoad(const HeightMap& map, std::vector<D3DXVECTOR3> points) : map_(map), points_(std::move(points)) {
    ribbon_.addObserver(this);
}

void MappedRoad::draw() {
    if (dirty_) {
        ribbon_.build(points_, RoadGenFilter(map_), kWidth);
        dirty_ = false;
    }
    ribbon_.draw();
}

}  // namespace QZCommonLib
