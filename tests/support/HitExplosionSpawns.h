// One-call spawners of the hit explosions and the thruster flames, for the
// effect viewer's registry, the benchmarks and the tests: each adds one
// effect at place, fired along direction by shooter (may be null). Logic
// thread, with the effect store loaded.
#pragma once

#include "tests/support/GameDoubles.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/3DEffect/BeamHitEffect.h"
#include "game/3DEffect/CVernierFx.h"
#include "game/3DEffect/GeneralHitExplosion.h"
#include "game/3DEffect/MissileExplosions.h"

#include <d3dx9math.h>

#include <cmath>

namespace hitspawns {

using List = QZCommonLib::AutonomousObjectList;

// The water hits' depths below the surface (y = 0): shallow and deep.
inline constexpr float kShallowHeight = -5;
inline constexpr float kDeepHeight = -40;
// The longest burst of each explosion ends it: the missiles' smoke 6 s, the
// shell's and the beam hit's 2 s.
inline constexpr float kShellBlastLife = 2, kMissileBlastLife = 6, kBeamHitLife = 2;

inline void spawnShellBlast(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction,
                            ICommandUnit* shooter) {
    list.add(new GeneralHitExplosion(shooter, nullptr, place, direction));
}

// target: the unit hit, null for the ground.
inline void spawnMissileHit(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction, ICommandUnit* shooter,
                            ICommandUnit* target) {
    list.add(new HitMissileExplosion(shooter, target, nullptr, place, direction));
}

// A missile into the water under place, at the height given.
inline void spawnWaterHit(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction, ICommandUnit* shooter,
                          float height) {
    list.add(new GeneralHitExplosionInWater(shooter, nullptr, nullptr, D3DXVECTOR3(place.x, height, place.z),
                                            direction));
}

inline void spawnBeamHit(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction, ICommandUnit* shooter) {
    list.add(new BeamHitEffect(shooter, 0, nullptr, place, direction));
}

// A unit double with four thruster nozzles standing at foot, facing along
// direction (level), that jumps every cycle seconds (2 unless given): thrust
// set every tick for the wind-up's first 0.05 s, then held until thrust
// seconds (1) into the cycle, then off. It ends after its jumps; the sprites
// it sprayed end by themselves within 1.5 s.
class ThrusterJump : public QZCommonLib::AutonomousObject {
public:
    static constexpr float kCycle = 2, kThrust = 1, kWindUp = 0.05f;

    ThrusterJump(const D3DXVECTOR3& foot, const D3DXVECTOR3& direction, int jumps, float thrust = kThrust,
                 float cycle = kCycle)
        : model_(4), flames_(&unit_, &model_), thrust_(thrust), cycle_(cycle),
          length_(cycle * static_cast<float>(jumps)) {
        unit_.position = unit_.publishedPosition = unit_.drawnPosition = foot;
        unit_.heading = unit_.publishedHeading = unit_.drawnHeading = std::atan2(-direction.x, -direction.z);
    }
    // The logic seconds from the spawn until the last sprite has gone.
    static float lifetime(int jumps) { return kCycle * static_cast<float>(jumps) + 1.5f; }

    bool isFinished() const override { return clock_ >= length_; }
    void draw() override {}
    void update(List& list, float dt) override {
        const float inCycle = std::fmod(clock_, cycle_);
        if (inCycle < kWindUp) {
            flames_.setThrustMode(1);
            thrusting_ = true;
        } else if (inCycle >= thrust_ && thrusting_) {
            flames_.setThrustMode(0);
            thrusting_ = false;
        }
        flames_.update(list, dt);
        clock_ += dt;
    }
    void drawTranslucent() override { flames_.drawTranslucent(); }

    CVernierFx& flames() { return flames_; }

private:
    FakeCommandUnit unit_;
    FakeThrusterModel model_;
    CVernierFx flames_;
    float thrust_, cycle_;
    float length_;
    float clock_ = 0;
    bool thrusting_ = false;
};

inline void spawnThrusterJump(List& list, const D3DXVECTOR3& place, const D3DXVECTOR3& direction, int jumps) {
    list.add(new ThrusterJump(place, direction, jumps));
}

}  // namespace hitspawns
