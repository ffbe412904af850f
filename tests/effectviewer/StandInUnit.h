// A stand-in for a battle unit until the real units exist: the unit double
// of the tests, drawn as resgen's walking test figure at a mech's size. It
// may walk a straight line for a while, leaving water rings where it wades,
// as the battle's unit does; a bullet passing within its radius strikes it.
#pragma once

#include "tests/support/SphereUnit.h"

#include "game/3DEffect/WaterRing.h"

#include <d3dx9math.h>

#include <atomic>

namespace QZCommonLib {
class Object3D;
}

namespace effectviewer {

class StandInUnit : public SphereUnit {
public:
    // figure is not owned and must outlive the unit's drawing.
    StandInUnit(int32_t side, IGameInformation* game, QZCommonLib::Object3D* figure);
    ~StandInUnit() override;

    // On the thread that updates the list: stands the unit at foot facing
    // along direction (level); walking swings its legs as logic time passes.
    void standAt(const D3DXVECTOR3& foot, const D3DXVECTOR3& direction);
    void setWalking(bool walking) { walking_ = walking; }
    // On the thread that updates the list: from start at velocity (units a
    // second) for seconds, its legs swinging, then it stands. Each update
    // feeds its water rings.
    void walk(const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, float seconds);
    // While it walks or a ring of its lasts (any thread).
    bool busy() const { return busy_.load(); }
    // Bullets strike a sphere about the figure's body: the ray from origin is
    // shortened to where it enters it.
    bool intersectRay(D3DXVECTOR3& ray, const D3DXVECTOR3& origin) override;

protected:
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void drawSolid() override;
    void drawTranslucent() override { rings_.draw(); }

private:
    QZCommonLib::Object3D* figure_;
    bool walking_ = false;
    float walkClock_ = 0;  // logic seconds walked
    float walkLeft_ = 0;   // logic seconds still to walk
    int32_t drawnFrame_ = 0;
    WaterRingManager rings_;
    std::atomic<bool> busy_{false};
};

}  // namespace effectviewer
