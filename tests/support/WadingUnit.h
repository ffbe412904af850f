// A unit double that walks in a straight line and leaves water rings as the
// battle's unit does: its update (on the list's thread) moves it, publishes
// its position and feeds its ring manager (spawning while it stands at the
// water plane or below); its snapshot copies the drawn position; its
// translucent pass draws the rings (main thread). The walk may descend, so
// that it wades from the bank into the shallows and on into deep water.
#pragma once

#include "tests/support/GameDoubles.h"

#include "game/3DEffect/WaterRing.h"

#include <d3dx9math.h>

class WadingUnit : public FakeCommandUnit {
public:
    // From start at velocity (units per second), side 0.
    WadingUnit(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) : velocity_(velocity) {
        position = start;
        drawnPosition = start;
        rings.init(0, 18);
    }
    ~WadingUnit() override { rings.release(); }

    WaterRingManager rings;

protected:
    void update(QZCommonLib::AutonomousObjectList&, float dt) override {
        position += velocity_ * dt;
        rings.update(dt, position, position.y <= 0);
        QZCommonLib::CriticalSection::Guard guard(positionLock);
        publishedPosition = position;
    }
    void onSnapshot() override {
        QZCommonLib::CriticalSection::Guard guard(positionLock);
        drawnPosition = publishedPosition;
    }
    void drawTranslucent() override { rings.draw(); }

private:
    D3DXVECTOR3 velocity_;
};
