// A stand-in for a battle unit until the real units exist: the unit double
// of the tests, drawn as resgen's walking test figure at a mech's size.
#pragma once

#include "tests/support/GameDoubles.h"

#include <d3dx9math.h>

namespace QZCommonLib {
class Object3D;
}

namespace effectviewer {

class StandInUnit : public FakeCommandUnit {
public:
    // figure is not owned and must outlive the unit's drawing.
    StandInUnit(int32_t side, IGameInformation* game, QZCommonLib::Object3D* figure);

    // On the thread that updates the list: stands the unit at foot facing
    // along direction (level); walking swings its legs as logic time passes.
    void standAt(const D3DXVECTOR3& foot, const D3DXVECTOR3& direction);
    void setWalking(bool walking) { walking_ = walking; }

protected:
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawSolid() override;

private:
    QZCommonLib::Object3D* figure_;
    bool walking_ = false;
    float walkClock_ = 0;  // logic seconds walked
    int32_t drawnFrame_ = 0;
};

}  // namespace effectviewer
