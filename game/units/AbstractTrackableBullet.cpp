/*
 * Bends a bullet's velocity toward where its target is heading, a little at each step. The
 * constructor records target, shooter and launch point but leaves guidance off, so steer returns
 * the velocity unchanged until setSideMode enables it. steer moves nothing itself: it returns the
 * new velocity, and turns guidance off once the bullet has drawn level with its target.
 */
#include "game/units/AbstractTrackableBullet.h"

#include "game/units/ICommandUnit.h"

#include <algorithm>
#include <cmath>

namespace {

float horizontalLength(const D3DXVECTOR3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

D3DXVECTOR3 normalised(const D3DXVECTOR3& v) {
    D3DXVECTOR3 out;
    D3DXVec3Normalize(&out, &v);
    return out;
}

}  // namespace

D3DXVECTOR3 Guidance::steer(float dt, const D3DXVECTOR3& v, const D3DXVECTOR3& position, std::optional<float> turn) {
    if (!enabled || target == nullptr) return v;
    turnRate = std::atan(turn.value_or(20) * 0.01f);
    bulletOffset = position - launchPosition;
    bulletOffset.y = 0;
    targetOffset = target->position - launchPosition;
    targetOffset.y = 0;
    // Written as a negated comparison so that equal distances, and a distance that is not a
    // number, also end guidance.
    if (!(horizontalLength(targetOffset) > horizontalLength(bulletOffset))) {
        enabled = false;
        return v;
    }
    const float speed = D3DXVec3Length(&v);
    if (speed <= 0) return v;
    elapsed += dt;
    const D3DXVECTOR3 raised = target->position + D3DXVECTOR3(0, 9, 0);
    // Leads the target by the flight time: 300 units away at speed 600 adds half a second of its
    // velocity.
    const D3DXVECTOR3 aim = raised + target->getVelocity() * (distanceBetween(position, raised) / speed);
    desiredDirection = normalised(aim - position);
    const D3DXVECTOR3 u = v / speed;
    float c = D3DXVec3Dot(&u, &desiredDirection);
    if (std::fabs(c) < 0.001f) c = 0.001f;
    // Rounding can push the dot product just past 1, where acos would give no number.
    const float angle = std::acos(std::clamp(c, -1.0f, 1.0f));
    // Already on course (angle 0): any blend gives the same direction.
    const float f = angle > 0 ? std::clamp(dt * turnRate / angle, 0.0f, 1.0f) : 1.0f;
    // With dt 0.02, turnRate 0.2 and angle 0.4, f is 0.01: one hundredth of the way to the desired
    // direction.
    return (u + f * (desiredDirection - u)) * speed;
}

AbstractTrackableBullet::AbstractTrackableBullet(ICommandUnit* shooter, const WeaponSpec& weapon,
                                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity,
                                                 ICommandUnit* target)
    : AbstractBullet(shooter, weapon, start, velocity) {
    guidance.target = target;
    guidance.shooter = shooter;
    guidance.launchPosition = start;
}

void AbstractTrackableBullet::setSideMode(int32_t mode) {
    guidance.enabled = guidance.target != nullptr && mode != 3 && mode != 4;
    sideMode = mode;
}
