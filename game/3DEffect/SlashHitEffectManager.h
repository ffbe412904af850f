// The hit of a blade on a unit. The blade's track bullet adds one manager to
// the battle's object list; the manager draws nothing: it runs a few points
// along a short path across the struck unit and, at fixed distances along
// it, spawns the slash parts into the same list (logic thread). The path
// runs from (-2, 16, 5) to (2, 8, 5) about the struck unit, turned by the
// striker's body heading, and the head covers it in 0.066 s.
//
// The hit effect names that reach each kind (the bullet factory picks it):
//   SaberSlashHitEffectManager: "SABER-PIN-V_HIT", "SABER-PIN-P_HIT",
//     "SABER-YEL-H_HIT", "SABER-YEL-P_HIT", "SABER-YEL-V_HIT";
//   HeatSlashHitEffectManager: "SLASH-V_HIT", "SLASH-H_HIT", "SLASH-P_HIT"
//     and the heat rod's track bullet.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/AbstractSlashEffect.h"
#include "game/3DEffect/EffectTextureSet.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/UvAnimation.h"

#include <d3dx9math.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace QZCommonLib {
class AutonomousObjectList;
}
class AbstractSlashEffectManager : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    // The path from the striker's heading (logic thread).
    AbstractSlashEffectManager(ICommandUnit* striker, ICommandUnit* struck, const WeaponSpec* weapon);

    bool isFinished() const override { return finished; }
    void draw() override {}

    float speed() const { return pathSpeed; }
    float pathLength() const { return pathLength_; }

protected:
    // A point that follows the head's motion from its start delay on.
    struct Point {
        float delay;
        D3DXVECTOR3 position;
    };
    // Spawns once its point's distance reaches next, then waits a step more.
    struct Schedule {
        float step;
        float next = 0;
    };

    // clock += dt, then moves every point whose delay has come; the first
    // point is the head.
    void advancePoints(float dt);
    float distanceOf(const D3DXVECTOR3& point) const;
    // True (and next moved on by a step) when the distance reached next.
    static bool due(Schedule& schedule, float distance);
    // An animation of the given sheets of a store set, cells each, with frames.
    std::unique_ptr<UvAnimation> animationOf(const EffectTextureSet& set, std::initializer_list<size_t> entries,
                                             int32_t cells, const UvAnimationFrameList& frames) const;
    // The explosion parameters of both kinds.
    static SlashExplosionParam explosionParam();

    SlashContext context;
    D3DXVECTOR3 head;
    D3DXVECTOR3 pathDirection;
    float pathSpeed;
    float pathLength_;
    bool finished = false;
    float clock = 0;
    std::vector<Point> points;
};

// The beam sabres: the head lays streaks and energy sparks, a point from
// 0.05 s plasma flecks, a point from 0.1 s explosions; each point stops
// spawning once it passes the path's end.
class SaberSlashHitEffectManager : public AbstractSlashEffectManager {
public:
    SaberSlashHitEffectManager(ICommandUnit* striker, ICommandUnit* struck, const WeaponSpec* weapon);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

private:
    enum { kHead, kPlasmaPoint, kExplosionPoint };
    bool sideOne() const;

    Schedule main{0.5f}, reversedEnergy{0.5f}, energy{1.0f}, explosion{1.5f}, plasma{0.25f};
    float plasmaAlpha;
};

// The heat blades and the heat rod: streaks, particles, spark pairs and,
// from 0.1 s, explosions; each schedule stops once its next distance passes
// the path's end (at most nine streaks, six particles, five spark pairs and
// six explosions).
class HeatSlashHitEffectManager : public AbstractSlashEffectManager {
public:
    HeatSlashHitEffectManager(ICommandUnit* striker, ICommandUnit* struck, const WeaponSpec* weapon);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;

private:
    enum { kHead, kParticlePoint, kSparkPoint, kExplosionPoint };
    bool done(const Schedule& schedule) const { return schedule.next >= pathLength_; }
    void spawnSparks(QZCommonLib::AutonomousObjectList& list, const D3DXVECTOR3& at, int32_t count,
                     const D3DXVECTOR3& direction, float scatter) const;

    Schedule main{1.0f}, particle{1.5f}, sparks{2.0f}, explosion{1.5f};
};

// What the effect viewer spawns: a manager of each kind in the list.
void spawnSaberSlashHit(QZCommonLib::AutonomousObjectList& list, ICommandUnit* striker, ICommandUnit* struck);
void spawnHeatSlashHit(QZCommonLib::AutonomousObjectList& list, ICommandUnit* striker, ICommandUnit* struck);
