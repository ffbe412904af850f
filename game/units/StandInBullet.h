// The bullet every factory makes until its own bullet kind exists: it
// finishes on its first update and draws nothing.
#pragma once

#include "game/units/AbstractBullet.h"

class StandInBullet : public AbstractBullet {
public:
    using AbstractBullet::AbstractBullet;

    void draw() override {}
    void update(QZCommonLib::AutonomousObjectList&, float) override { finished = true; }
};
