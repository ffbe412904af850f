// A bullet whose segment, water flag, side mode and map marker the test
// sets, for the tests and benchmarks of the bullet base's hit tests, damage
// rule and marker.
#pragma once

#include "game/units/AbstractBullet.h"

class ProbeBullet : public AbstractBullet {
public:
    using AbstractBullet::AbstractBullet;
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override {}
    // The step from `from` to `to`.
    void segment(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
        previousPosition = from;
        position = to;
    }
    void setBelowZero() { belowZero = true; }
    void useMapMarker(MapMarkerColumn column) { setMapMarker(column); }
};
