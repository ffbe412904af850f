/*
 * Turns mouse motion and distance settings into new values of the eye, target and up vector of the
 * base camera. Both pan and rotate measure from a stored anchor and then advance it, so a call
 * applies only the motion since the last one. Zooming and new distance limits move the eye alone,
 * along the view direction; a vertical pan may go through zoom and then keeps its limits.
 */
#include "commonlib/framework/Camera.h"

#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace QZCommonLib {

namespace {

// v turned by q and made unit again, so that rounding never lets up drift.
D3DXVECTOR3 rotateUnit(const Quaternion& q, const D3DXVECTOR3& v) {
    D3DXVECTOR3 out;
    quaternionRotate(q, &out, v);
    normalizeSafe(&out);
    return out;
}

// Angle of unit vector n above the horizontal plane, in radians.
float elevationOf(const D3DXVECTOR3& n) {
    D3DXVECTOR3 h(n.x, 0.0f, n.z);
    normalizeSafe(&h);
    // Rounding can take the dot product of two unit vectors a little past 1,
    // where arccos has no value.
    const float e = std::acos(std::clamp(vec3Dot(h, n), -1.0f, 1.0f));
    // Arccos gives only the size of the angle; the sign comes from y, negative below the
    // horizontal.
    return n.y < 0.0f ? -e : e;
}

}  // namespace

Camera::Camera() {
    setDistanceLimits(40.0f, 3600.0f);
}

void Camera::setDragAnchor(int x, int y) {
    anchorX_ = x;
    anchorY_ = y;
}

void Camera::beginDrag(int x, int y) {
    setDragAnchor(x, y);
    vec3Cross(&dragSide_, getViewDirection(), up_);
}

void Camera::pan(int x, int y, bool verticalZooms) {
    if (x == anchorX_ && y == anchorY_) return;
    const D3DXVECTOR3 across = static_cast<float>(x - anchorX_) * panSpeed_ * dragSide_;
    target_ += across;
    eye_ += across;
    const float v = static_cast<float>(y - anchorY_) * panSpeed_;
    if (verticalZooms) {
        zoom(v);
    } else {
        // The quarter turn about y takes a side vector of (-1, 0, 0) to (0, 0, 1).
        const D3DXVECTOR3 ahead = v * D3DXVECTOR3(dragSide_.z, dragSide_.y, -dragSide_.x);
        target_ += ahead;
        eye_ += ahead;
    }
    setDragAnchor(x, y);
}

void Camera::rotate(int x, int y) {
    if (x == anchorX_ && y == anchorY_) return;
    Quaternion q;
    quaternionFromAxisAngle(&q, static_cast<float>(x - anchorX_) * kRadiansPerDegree, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    D3DXVECTOR3 offset;
    quaternionRotate(q, &offset, eye_ - target_);
    up_ = rotateUnit(q, up_);

    D3DXVECTOR3 n = offset;
    normalizeSafe(&n);
    float pitch = static_cast<float>(anchorY_ - y) * kRadiansPerDegree;
    if (pitchLimitOn_) {
        // Pitching by p lowers the elevation by p.
        const float elevation = elevationOf(n);
        // In degrees: at elevation 75 with maximum 80, a pitch of -10 would reach 85, so pitch
        // becomes 75 - 80 = -5 and the eye stops at 80.
        if (elevation - pitch > maxPitch_) pitch = elevation - maxPitch_;
        if (elevation - pitch < minPitch_) pitch = elevation - minPitch_;
    }
    D3DXVECTOR3 axis;
    vec3Cross(&axis, up_, n);
    quaternionFromAxisAngle(&q, pitch, axis);
    D3DXVECTOR3 pitched;
    quaternionRotate(q, &pitched, offset);
    up_ = rotateUnit(q, up_);

    eye_ = target_ + pitched;
    setDragAnchor(x, y);
}

void Camera::zoom(float amount) {
    const D3DXVECTOR3 dir = getViewDirection();
    D3DXVECTOR3 eye = eye_ + amount * dir;
    const float ahead = vec3Dot(target_ - eye, dir);
    // A step past the target makes ahead negative, which this test catches too: from distance 100
    // with minimum 40, amounts of 80 and 150 give 20 and -50, and both leave the eye at 40.
    if (ahead <= minDistance_) eye = target_ - minDistance_ * dir;
    if (ahead > maxDistance_) eye = target_ - maxDistance_ * dir;
    eye_ = eye;
}

void Camera::setDistanceLimits(float minDistance, float maxDistance) {
    minDistance_ = std::max(minDistance, 1.0f);
    maxDistance_ = maxDistance < minDistance_ ? minDistance_ + 1.0f : maxDistance;
    const D3DXVECTOR3 offset = target_ - eye_;
    const float d = D3DXVec3Length(&offset);
    if (d > maxDistance_) eye_ = target_ - maxDistance_ * getViewDirection();
    if (minDistance_ > d) eye_ = target_ - minDistance_ * getViewDirection();
}

// Stores the range without moving the eye; the next rotate that sees motion brings an eye outside
// it back in.
void Camera::setPitchLimits(bool on, float a, float b) {
    pitchLimitOn_ = on;
    maxPitch_ = std::max(a, b) * kRadiansPerDegree;
    minPitch_ = std::min(a, b) * kRadiansPerDegree;
}

}  // namespace QZCommonLib
