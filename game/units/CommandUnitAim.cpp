// The battle unit's aim: the torso and arm turned toward a target.
#include "game/units/CommandUnit.h"

#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"
#include "game/units/IBulletFactory.h"
#include "game/units/LaunchSolver.h"
#include "game/units/TargetBearing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegree = 0.017453292f;
// Arcing weapons raised past pi/4 are set back to this pitch.
constexpr float kArcingPitchLimit = 0.7853982f;
constexpr float kArcingPitchClamp = 0.7504916f;
constexpr float kGravity = 490.0f;

// Moves value by step toward zero without crossing it: with a step of 0.2, 0.5 becomes 0.3 and
// -0.1 becomes 0.
float towardZero(float value, float step) { return value > 0 ? std::max(value - step, 0.0f) : std::min(value + step, 0.0f); }

D3DXVECTOR3 transformed(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

D3DXVECTOR3 normalised(D3DXVECTOR3 v) {
    QZCommonLib::normalizeSafe(&v);
    return v;
}

}  // namespace

void CommandUnit::solveAim(const TargetBearing& bearing, ICommandUnit& target, float remaining, float fraction,
                           float dt) {
    WeaponState* weapon = currentWeaponRecord();
    if (weapon == nullptr || !weapon->present) return;
    // In this card group nothing is led or pitched: the arm sinks back to level, while the torso
    // and the hull each close on the bearing at a rate scaled by dt.
    if (weapon->spec.cardGroup == 1) {
        setArmPitch(towardZero(getArmPitch(), getTorsoTurnRate() * dt));
        setTorsoYaw(getTorsoYaw() + signedAngle(bearing.angle - getTorsoYaw()) * dt);
        setHeading(heading + getTurnRate() * signedAngle(bearing.angle) * dt);
        return;
    }
    if (weapon->reloadTimer - weapon->spec.stiffTime > 0) return;  // the arm stays while reloading
    const bool arcing = weapon->spec.type == 4;

    // The muzzles' mean position and direction; a weapon model without fire
    // nodes aims from the unit along its torso.
    D3DXVECTOR3 muzzle = position, along = facingOf(heading + getTorsoYaw());
    const int32_t nodes = std::min(fireNodeCount(), 2);
    if (nodes > 0) {
        muzzle = along = D3DXVECTOR3(0, 0, 0);
        for (int32_t i = 0; i < nodes; ++i) {
            D3DXMATRIX m;
            getWorldMatrix(&m, i, -1);
            const D3DXVECTOR3 s = transformed(D3DXVECTOR3(0, 0, 0), m);
            muzzle += s;
            // A node's forward is its local -Z; subtracting the transformed origin s removes the
            // translation and leaves a pure direction.
            along += transformed(D3DXVECTOR3(0, 0, -1), m) - s;
        }
        muzzle /= static_cast<float>(nodes);
        along /= static_cast<float>(nodes);
    }

    IBulletFactory* factory = weapon->spec.muzzleEffect != nullptr ? weapon->spec.muzzleEffect->factory : nullptr;
    const float speed = factory != nullptr ? factory->getBulletSpeed() : 600;
    const D3DXVECTOR3 toTarget = target.position - muzzle;
    const float distance = D3DXVec3Length(&toTarget);
    // The target is led by the flight time plus remaining: a distance of 300 at speed 600 with 0.1
    // remaining gives 0.6 of its velocity.
    const float lead = distance / speed + remaining;
    const D3DXVECTOR3 aimPoint = target.position + D3DXVECTOR3(0, 12, 0) + lead * target.getVelocity();

    D3DXVECTOR3 aim = aimPoint - muzzle;
    const bool behind = D3DXVec3Dot(&along, &aim) < 0;
    // With the aim point behind the barrels, the direction is taken from the unit's own position
    // instead of the muzzle.
    if (behind) aim = aimPoint - position;
    aim = normalised(aim);
    // A direction that is not a number would spread into the stored yaw and pitch, so straight
    // along -Z stands in for it.
    if (std::isnan(aim.x) || std::isnan(aim.y) || std::isnan(aim.z)) aim = D3DXVECTOR3(0, 0, -1);

    // The limit converts degrees to radians twice and takes no dt, as the
    // game's aim always has.
    const float limit = getTorsoTurnRate() * kDegree;
    // Both directions are flattened to the ground plane first, so that a difference in height does
    // not turn the torso.
    const float yawStep = std::clamp(arcHalfAngle(normalised(D3DXVECTOR3(along.x, 0, along.z)),
                                                  normalised(D3DXVECTOR3(aim.x, 0, aim.z))),
                                     -limit, limit);
    setTorsoYaw(getTorsoYaw() + yawStep);

    float pitch = getArmPitch();
    if (arcing) {
        LaunchSolver solver;
        solver.speed = speed;
        solver.gravity = kGravity;
        solver.height = muzzle.y - aimPoint.y;
        const float launch = solver.solve(distance);
        // along.y serves as the sine of the barrel's present elevation, clamped because rounding
        // could leave asin's domain. With an elevation of 0.2, a launch angle of 0.5 and a
        // fraction of 0.5, the pitch rises by 0.15.
        pitch -= (std::asin(std::clamp(along.y, -1.0f, 1.0f)) - launch) * fraction;
        if (pitch > kArcingPitchLimit) pitch = kArcingPitchClamp;
    } else if (behind) {
        pitch = towardZero(pitch, getTorsoTurnRate() * dt);
    } else {
        QZCommonLib::Quaternion q;
        // Giving both vectors x = 0 and z = 1 leaves only the difference in elevation, so the arc
        // between them turns about the x axis.
        QZCommonLib::quaternionFromArc(&q, normalised(D3DXVECTOR3(0, along.y, 1)), normalised(D3DXVECTOR3(0, aim.y, 1)));
        float e = std::acos(q.w);
        // Rounding can put w just past 1 when the barrel is already on the aim, and acos then
        // gives no number; that means no correction.
        if (std::isnan(e)) e = 0;
        pitch += (q.x > 0 ? -e : e) * fraction;
    }
    setArmPitch(pitch);
}
