// The guided missile of "MIS_FIRE" and, with its straight flag, the scripted
// actors' straight missile. It flies in three phases from launch: a boost of
// 0.16 s that pops it out with a burst of fire, a glide to 0.46 s in which it
// slows (and, unless straight, falls), then a cruise with its exhaust flame,
// a puff of smoke every 0.025 s and its own homing (not the common
// guidance). It splashes at every crossing of the water surface and ends in
// a missile explosion, or an underwater one below the surface.
//
// update runs on the battle logic thread; onSnapshot (main thread, under the
// object list's update lock) builds the three exhaust cones and copies what
// the draw reads, so the draw never reads what update writes.
#pragma once

#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/Ignition.h"
#include "game/units/AbstractTrackableBullet.h"
#include "game/units/RangeDrop.h"

#include <array>
#include <cstdint>
#include <vector>

class Missile2 : public AbstractTrackableBullet, public EffectToolBox {
public:
    // Phases by age: boost below kGlideStart, glide below kCruiseStart.
    static constexpr float kGlideStart = 0.16f, kCruiseStart = 0.46f;
    static constexpr int32_t kCones = 3;
    static constexpr int32_t kRingVertices = 12;  // a fan: the centre and 11 rim points (closed)

    // Leaves at a sixth of velocity, plus 50 upward unless straight.
    Missile2(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start, const D3DXVECTOR3& velocity,
             ICommandUnit* target, bool straight);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // The exhaust cones from the flame values, with the main thread's random
    // flicker; the phase, position and direction the draw uses.
    void onSnapshot() override;
    void draw() override {}
    // The flame (cruise only) and the body model.
    void drawTranslucent() override;
    // The map marker's picture again.
    void extra() override;

    // 0 before the first update, 1 boost, 2 glide, 3 cruise.
    int32_t getPhase() const { return phase; }
    float getAge() const { return age; }
    const D3DXVECTOR3& getVelocity() const { return velocity; }
    const D3DXVECTOR3& getLaunchVelocity() const { return launchVelocity; }
    int32_t getSideMode() const { return sideMode; }
    float getFlameLength(int32_t cone) const { return flameLength[cone]; }
    float getFlameRadius(int32_t cone) const { return flameRadius[cone]; }
    // Ring j of cone c as the last snapshot built it.
    const BillboardVertex* ring(int32_t cone, int32_t j) const {
        return &flameRings[cone][static_cast<size_t>(j) * kRingVertices];
    }
    int32_t ringCount(int32_t cone) const { return ringCounts[cone]; }

private:
    void growFlame(float dt);
    void burst(QZCommonLib::AutonomousObjectList& list, const D3DXVECTOR3& direction, bool cruise);
    void home(float dt);
    void splash(QZCommonLib::AutonomousObjectList& list);
    // The missile explosion above the water, else the underwater one.
    void explode(QZCommonLib::AutonomousObjectList& list, ICommandUnit* struck, bool aboveWater);
    void buildCone(int32_t cone, const D3DXVECTOR3& back, const D3DXVECTOR3& at);

    std::array<std::vector<BillboardVertex>, kCones> flameRings;
    D3DXVECTOR3 muzzlePoint;
    D3DXVECTOR3 stepVelocity;
    bool straight;
    bool crossedSurface = false;
    IgnitionParam columnSplash, spraySplash, exhaustPuff;
    float age = 0;
    ICommandUnit* target;  // not owned; may be null
    int32_t phase = 0;
    bool boostDone = false, glideStarted = false;
    float glideStartY = 0, glideStartPreviousY = 0, glideStartAge = 0;
    float lastPuffTime = 0;
    bool puffDue = true;
    D3DXVECTOR3 launchVelocity;
    std::array<int32_t, kCones> ringCounts = {10, 20, 3};
    std::array<float, kCones> flameLength = {}, flameRadius = {};
    RangeDrop rangeDrop;

    // What the draw reads, copied at the snapshot.
    struct Drawn {
        int32_t phase = 0;
        D3DXVECTOR3 direction{0, 0, 1};  // unit
    };
    Drawn drawn;
};

// The missile of the scripted actors: no lift at launch, no fall in the
// glide and no aim lift at close range.
class StraightMissile : public Missile2 {
public:
    StraightMissile(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                    const D3DXVECTOR3& velocity, ICommandUnit* target)
        : Missile2(shooter, weapon, start, velocity, target, true) {}
};
