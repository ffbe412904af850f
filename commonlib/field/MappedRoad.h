// A road of the field file: its points and the ribbon laid over the ground
// along them, 10 units wide, built on its first draw and again after every
// device reset.
#pragma once

#include "commonlib/field/PolyLineObject.h"

#include <vector>

namespace QZCommonLib {

class HeightMap;

// Puts a point 0.1 above the ground.
class RoadGenFilter : public IPointFixFilterFunctionObject {
public:
    explicit RoadGenFilter(const HeightMap& map) : map_(map) {}
    D3DXVECTOR3* fix(D3DXVECTOR3* out, const D3DXVECTOR3& point) const override;

private:
    const HeightMap& map_;
};

class MappedRoad final : public IDeviceLostObserver {
public:
    static constexpr float kWidth = 10.0f;

    MappedRoad(const HeightMap& map, std::vector<D3DXVECTOR3> points);

    // Main thread; the caller applies the road material.
    void draw();
    const PolyLineObject& ribbon() const { return ribbon_; }

    void onDeviceReset() override { dirty_ = true; }
    void onDeviceLost() override {}

private:
    const HeightMap& map_;
    bool dirty_ = true;
    std::vector<D3DXVECTOR3> points_;
    PolyLineObject ribbon_;
};

}  // namespace QZCommonLib
