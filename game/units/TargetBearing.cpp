/*
 * Measures where one unit stands as seen from another, on the horizontal plane, and converts
 * between headings, facing vectors and angles. compute builds on facingOf and arcHalfAngle, and
 * signedAngle on normaliseAngle.
 */
#include "game/units/TargetBearing.h"

#include "commonlib/maths/Quaternion.h"
#include "game/units/ICommandUnit.h"

#include <cmath>
#include <numbers>

void TargetBearing::compute(ICommandUnit& from, ICommandUnit& to) {
    D3DXVECTOR3 d(to.position.x - from.position.x, 0, to.position.z - from.position.z);
    distance = D3DXVec3Length(&d);
    // Avoids a division by zero: for units on the same spot the direction becomes the zero vector.
    if (distance < 1) distance = 1;
    direction = d / distance;
    angle = arcHalfAngle(facingOf(from.heading), direction);
}

float TargetBearing::rangeFactor() const {
    const float r = distance - 12;
    if (r < 1) return 0.64f;
    if (r <= 5) {
        // At distance 15, r is 3 and f is 0.4, which gives 0.16.
        const float f = (5 - r) * 0.2f;
        return f * f;
    }
    return 1.0f;
}

D3DXVECTOR3 facingOf(float heading) { return {-std::sin(heading), 0, -std::cos(heading)}; }

float arcHalfAngle(const D3DXVECTOR3& u, const D3DXVECTOR3& v, float sign) {
    QZCommonLib::Quaternion q;
    QZCommonLib::quaternionFromArc(&q, u, v);
    // The w of an arc quaternion is the cosine of half the turn, so a quarter turn gives pi / 4.
    float a = std::acos(q.w);
    if (std::isnan(a)) a = std::numbers::pi_v<float>;
    return sign * q.y < 0 ? -a : a;
}

float normaliseAngle(float radians) {
    const int64_t thousandths = static_cast<int64_t>(static_cast<double>(radians) * 57295.777);
    // The remainder keeps the sign of the dividend, hence the added full turn: -1 radian becomes
    // -57295, then 302705, or about 5.2832.
    return static_cast<float>(((thousandths % 360000) + 360000) % 360000) * 0.000017453292f;
}

float signedAngle(float radians) {
    const float a = normaliseAngle(radians);
    return a > std::numbers::pi_v<float> ? a - 2 * std::numbers::pi_v<float> : a;
}
