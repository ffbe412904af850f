// Walks a unit double along x on the thread that updates its list, as its
// command would, optionally turning it: the moving unit of the two-thread
// effect tests.
#pragma once

#include "tests/support/GameDoubles.h"

#include "commonlib/framework/AutonomousObject.h"

class UnitWalker : public QZCommonLib::AutonomousObject {
public:
    // speed units and turnRate radians per second.
    explicit UnitWalker(FakeCommandUnit& unit, float speed = 10, float turnRate = 0)
        : unit_(unit), speed_(speed), turnRate_(turnRate) {}
    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList&, float dt) override {
        unit_.logicPosition().x += speed_ * dt;
        unit_.heading += turnRate_ * dt;
    }

private:
    FakeCommandUnit& unit_;
    float speed_, turnRate_;
};
