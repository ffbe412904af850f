/*
 * Keeps units inside a union of overlapping circles. The constructor lays the circles out and
 * gives each one the list of the others, so that the distance test of a single circle already
 * answers for the whole union. A steer looks for the nearest rim, moves the unit onto it and may
 * then turn the unit. It also leaves that circle in a member of the shared instance, so nearest()
 * speaks only of the latest call, whichever unit made it.
 */
#include "game/units/ArenaBoundary.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/maths/Geometry.h"
#include "game/battle/IGameInformation.h"
#include "game/units/CommandUnit.h"
#include "game/units/TargetBearing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRadiansToDegrees = 57.295776f;
constexpr float kDegree = 0.017453292f;

}  // namespace

float ArenaCircle::distanceOutside(float px, float pz) const {
    const float dx = px - x, dz = pz - z;
    const float squared = dx * dx + dz * dz;
    if (squared <= radiusSquared) return 0;
    for (const Other& other : others) {
        const float ox = px - other.x, oz = pz - other.z;
        if (ox * ox + oz * oz <= other.radiusSquared) return 0;
    }
    return std::sqrt(squared) - radius;
}

ArenaBoundary& ArenaBoundary::instance() {
    static ArenaBoundary boundary;
    return boundary;
}

ArenaBoundary::ArenaBoundary() {
    const float layout[5][3] = {{0, 0, 900}, {-400, -400, 500}, {-400, 400, 500}, {400, -400, 500}, {400, 400, 500}};
    for (const auto& c : layout) circles_.push_back({c[0], c[1], c[2], c[2] * c[2], {}});
    // A second pass, because each list needs all the circles in place. The vector does not grow
    // afterwards, which keeps the address in nearest_ valid.
    for (ArenaCircle& circle : circles_)
        for (const ArenaCircle& other : circles_)
            if (&other != &circle) circle.others.push_back({other.x, other.z, other.radiusSquared});
    QZCommonLib::quaternionFromAxisAngle(&quarterTurn_, 1.5707964f, D3DXVECTOR3(0, 1, 0));
}

bool ArenaBoundary::steer(CommandUnit& unit, float sign, float dt) {
    nearest_ = nullptr;
    float best = 100000;
    for (const ArenaCircle& circle : circles_) {
        const float outside = circle.distanceOutside(unit.position.x, unit.position.z);
        if (outside == 0) return false;
        // At (1000, 0) the centre circle gives 100 and the one at (400, 400) about 221, so the
        // centre wins and x becomes 900.
        if (outside < best) {
            best = outside;
            nearest_ = &circle;
        }
    }
    if (nearest_ == nullptr || std::fabs(sign) < 0.0001f) return false;

    D3DXVECTOR3 out(unit.position.x - nearest_->x, 0, unit.position.z - nearest_->z);
    QZCommonLib::normalizeSafe(&out);
    D3DXVECTOR3 tangent;
    QZCommonLib::quaternionRotate(quarterTurn_, &tangent, out);
    const D3DXVECTOR3 facing = facingOf(unit.heading);
    // Within about 45 degrees of straight inward. This returns before the clamp below, so such a
    // unit keeps its place. A negative sign reverses the test.
    if (sign * D3DXVec3Dot(&facing, &out) < -0.7f) return false;  // already heading back in
    const float a = arcHalfAngle(facing, tangent, sign);

    unit.position.x = nearest_->x + nearest_->radius * out.x;
    unit.position.z = nearest_->z + nearest_->radius * out.z;
    IGameInformation* session = unit.getGameInformation();
    QZCommonLib::HeightMap* map = session != nullptr ? session->getHeightMap() : nullptr;
    if (map != nullptr) unit.position.y = map->getHeight(unit.position);

    const float limit = unit.getSpec().turnSpeed;
    // Needs a turn speed of 0 or more, since std::clamp requires ordered bounds.
    float t = std::clamp(a * kRadiansToDegrees, -limit, limit);
    if (dt < 1) t *= dt;
    // False here does not mean unmoved, as the position is already on the rim. With a bearing of
    // 90 degrees, a limit of 120 and dt 0.5, t is 45 and the heading stays.
    if (std::fabs(t) < 60) return false;
    unit.setHeading(unit.heading + t * kDegree);
    return true;
}
