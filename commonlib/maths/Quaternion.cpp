/*
 * Builds, combines, applies and blends rotation quaternions on plain values. Rotation goes through
 * quaternionMultiply, and slerp hands close pairs to quaternionLerp, the only function here that
 * rescales its result to unit length. The others count on unit input, so rounding errors can build
 * up over long chains of products.
 */
#include "commonlib/maths/Quaternion.h"

#include "commonlib/maths/Geometry.h"

#include <algorithm>
#include <cmath>

namespace QZCommonLib {

namespace {

constexpr Quaternion kIdentity = {1.0f, 0.0f, 0.0f, 0.0f};

// At or below this the square root in quaternionFromArc is treated as 0:
// 1 + u . v of opposite unit vectors is only this close to 0 after rounding.
constexpr float kMinArcSquare = 1e-6f;
// A quaternion this short or shorter cannot be made unit.
constexpr float kMinQuaternionLength = 1e-6f;
// Cosine from which slerp blends linearly (sin of the angle gets small).
constexpr float kSlerpLinearCosine = 0.95f;

D3DXVECTOR3 vectorPart(const Quaternion& q) {
    return {q.x, q.y, q.z};
}

Quaternion fromParts(float w, const D3DXVECTOR3& v) {
    return {w, v.x, v.y, v.z};
}

float dot4(const Quaternion& p, const Quaternion& q) {
    return p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z;
}

}  // namespace

Quaternion* quaternionFromAxisAngle(Quaternion* out, float angle, const D3DXVECTOR3& axis) {
    D3DXVECTOR3 unit = axis;
    normalizeSafe(&unit);
    *out = fromParts(std::cos(angle / 2.0f), unit * std::sin(angle / 2.0f));
    return out;
}

Quaternion* quaternionFromArc(Quaternion* out, const D3DXVECTOR3& u, const D3DXVECTOR3& v) {
    // For an angle a between u and v this is 2 + 2 cos a, the square of 2 cos(a / 2). Half its
    // root is therefore w, and u x v divided by the root has length sin(a / 2). At a right angle
    // square is 2, s about 1.414, and both w and the vector part's length about 0.707.
    const float square = (vec3Dot(u, v) + 1.0f) * 2.0f;
    if (square <= kMinArcSquare) {
        // Any axis at right angles to u turns it onto -u by a half turn.
        D3DXVECTOR3 axis;
        vec3Cross(&axis, u, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
        // With u along x the first cross product is null and could not serve as an axis.
        if (vec3Dot(axis, axis) <= kMinArcSquare) vec3Cross(&axis, u, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
        normalizeSafe(&axis);
        *out = fromParts(0.0f, axis);
        return out;
    }
    const float s = std::sqrt(square);
    D3DXVECTOR3 c;
    vec3Cross(&c, u, v);
    *out = fromParts(s / 2.0f, c / s);
    return out;
}

Quaternion* quaternionMultiply(Quaternion* out, const Quaternion& p, const Quaternion& q) {
    // Both vector parts are copied and the result is complete before out is written, so out may be
    // p or q; quaternionRotate relies on this.
    const D3DXVECTOR3 pv = vectorPart(p), qv = vectorPart(q);
    D3DXVECTOR3 cross;
    vec3Cross(&cross, pv, qv);
    *out = fromParts(p.w * q.w - vec3Dot(pv, qv), qv * p.w + pv * q.w + cross);
    return out;
}

D3DXVECTOR3* quaternionRotate(const Quaternion& q, D3DXVECTOR3* out, const D3DXVECTOR3& v) {
    // The conjugate is the inverse only for a unit q; any other length scales v by its square.
    const Quaternion conjugate = {q.w, -q.x, -q.y, -q.z};
    Quaternion r;
    quaternionMultiply(&r, q, fromParts(0.0f, v));
    quaternionMultiply(&r, r, conjugate);
    *out = vectorPart(r);
    return out;
}

D3DXMATRIX* quaternionToMatrix(const Quaternion& q, D3DXMATRIX* out) {
    // The terms assume a unit q. A quarter turn about z has w = z = 0.707, so the first row is
    // about (0, -1, 0) and the second (1, 0, 0), which takes x onto y.
    const float w = q.w, x = q.x, y = q.y, z = q.z;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y), 0,
                      2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x), 0,
                      2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y), 0,
                      0, 0, 0, 1);
    return out;
}

Quaternion* quaternionLerp(Quaternion* out, const Quaternion& p, const Quaternion& q, float t) {
    const Quaternion r = {p.w + t * (q.w - p.w), p.x + t * (q.x - p.x), p.y + t * (q.y - p.y),
                          p.z + t * (q.z - p.z)};
    const float length = std::sqrt(dot4(r, r));
    // Reached, for example, halfway between p and -p, where the sum has no direction left to
    // scale.
    if (length <= kMinQuaternionLength) {
        *out = kIdentity;
        return out;
    }
    *out = {r.w / length, r.x / length, r.y / length, r.z / length};
    return out;
}

Quaternion* quaternionSlerp(Quaternion* out, const Quaternion& p, const Quaternion& q, float t) {
    Quaternion target = q;
    float c = dot4(p, q);
    // q and -q are the same rotation; a negative cosine means -q is the nearer one, so blending
    // towards it avoids the long way round.
    if (c < 0.0f) {
        target = {-q.w, -q.x, -q.y, -q.z};
        c = -c;
    }
    if (c >= kSlerpLinearCosine) return quaternionLerp(out, p, target, t);
    const float a = std::acos(std::clamp(c, -1.0f, 1.0f));
    const float sa = std::sin(a);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. For c = 0 and t = 0.5 both are about
    // 0.707, which keeps the result unit.
    const float kp = std::sin((1.0f - t) * a) / sa;
    const float kq = std::sin(t * a) / sa;
    *out = {kp * p.w + kq * target.w, kp * p.x + kq * target.x, kp * p.y + kq * target.y,
            kp * p.z + kq * target.z};
    return out;
}

}  // namespace QZCommonLib
