#include "commonlib/framework/AbstractCamera.h"

#include "commonlib/maths/Geometry.h"
#include "commonlib/framework/ICameraHost.h"

#include <cmath>

namespace QZCommonLib {

namespace {

// The screen that positions are given in when no framework is there: the
// fixed logical back buffer.
constexpr int kDefaultScreenWidth = 1024;
constexpr int kDefaultScreenHeight = 768;

// At right angles to the default view from (0, 60, -120) toward the origin,
// tilted back by the same angle as that view looks down.
D3DXVECTOR3 defaultUp() {
    const float tilt = std::atan2(-0.5f, 1.0f);
    return {0.0f, std::cos(tilt), -std::sin(tilt)};
}

}  // namespace

AbstractCamera::AbstractCamera()
    : far_(1000.0f),
      near_(0.1f),
      fieldOfView_(70.0f),
      aspect_(4.0f / 3.0f),
      frustum_{},
      eye_(0.0f, 60.0f, -120.0f),
      target_(0.0f, 0.0f, 0.0f),
      up_(defaultUp()),
      currentEye_(eye_),
      currentTarget_(target_),
      currentUp_(up_) {
    D3DXMatrixIdentity(&projection_);
    D3DXMatrixIdentity(&view_);
}

void AbstractCamera::setPerspective(float fov, float aspect, float nearClip, float farClip) {
    fieldOfView_ = fov;
    aspect_ = aspect;
    near_ = nearClip;
    far_ = farClip;
    D3DXMatrixPerspectiveFovLH(&projection_, fov * kRadiansPerDegree, aspect, nearClip, farClip);
}

void AbstractCamera::setOrtho(float width, float height, float nearClip, float farClip) {
    near_ = nearClip;
    far_ = farClip;
    D3DXMatrixOrthoLH(&projection_, width, height, nearClip, farClip);
}

void AbstractCamera::apply() {
    if (ICameraHost* host = ICameraHost::current()) host->setViewProjection(view_, projection_);
    extractFrustumPlanes(&frustum_, projection_, view_);
}

void AbstractCamera::updateView() {
    currentEye_ = eye_;
    currentTarget_ = target_;
    currentUp_ = up_;
    D3DXMatrixLookAtLH(&view_, &currentEye_, &currentTarget_, &currentUp_);
}

void AbstractCamera::setLookAt(const D3DXVECTOR3& target, const D3DXVECTOR3& eye, const D3DXVECTOR3& up) {
    target_ = target;
    eye_ = eye;
    up_ = up;
}

D3DXVECTOR3 AbstractCamera::getViewDirection() const {
    D3DXVECTOR3 dir = target_ - eye_;
    normalizeSafe(&dir);
    return dir;
}

D3DXVECTOR3 AbstractCamera::screenToRay(int x, int y) const {
    const ICameraHost* host = ICameraHost::current();
    const float width = static_cast<float>(host ? host->getScreenWidth() : kDefaultScreenWidth);
    const float height = static_cast<float>(host ? host->getScreenHeight() : kDefaultScreenHeight);
    const D3DXVECTOR3 forward = getViewDirection();
    D3DXVECTOR3 side;
    vec3Cross(&side, forward, up_);
    // Screen y grows downwards and F x U points left in a left-handed space,
    // hence the two signs.
    const float upward = (1.0f - 2.0f * static_cast<float>(y) / height) / projection_.m[1][1];
    const float leftward = (2.0f * static_cast<float>(x) / width - 1.0f) / projection_.m[0][0];
    D3DXVECTOR3 ray = forward + upward * up_ - leftward * side;
    normalizeSafe(&ray);
    return ray;
}

}  // namespace QZCommonLib
