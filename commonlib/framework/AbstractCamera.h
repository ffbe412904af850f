// One viewpoint: a projection, a look-at view and the view volume between
// them. The owner moves the requested eye, target and up, calls updateView
// to build the view from them, and the renderer calls apply before drawing.
// A camera is a plain value; all of it runs on the main thread.
#pragma once

#include "commonlib/maths/ViewFrustum.h"

#include <d3dx9math.h>

namespace QZCommonLib {

class AbstractCamera {
public:
    // Far 1000, near 0.1, field of view 70 degrees, aspect 4/3; eye
    // (0, 60, -120) looking at the origin, with up at right angles to that
    // view. Both matrices start as the identity: call setPerspective (or
    // setOrtho) and updateView before the first apply.
    AbstractCamera();
    virtual ~AbstractCamera() = default;

    // ---------------------------------------------------------------- matrices

    virtual const D3DXMATRIX& getViewMatrix() const { return view_; }
    virtual const D3DXMATRIX& getProjectionMatrix() const { return projection_; }

    // Left-handed perspective projection; fov is the vertical angle in degrees.
    // Stores all four values.
    virtual void setPerspective(float fov, float aspect, float nearClip, float farClip);
    // Left-handed orthographic projection of a width x height view. Stores
    // near and far; field of view and aspect keep their values.
    virtual void setOrtho(float width, float height, float nearClip, float farClip);

    // Hands view and projection to the registered host (the framework), then
    // rebuilds the view volume from them. Without a host only the volume is
    // rebuilt.
    virtual void apply();
    // Builds the view from the requested eye, target and up and keeps them as
    // the current set.
    virtual void updateView();

    // ---------------------------------------------------------------- viewpoint

    // Stores the requested vectors (note the order: target first); nothing
    // is built until updateView.
    void setLookAt(const D3DXVECTOR3& target, const D3DXVECTOR3& eye, const D3DXVECTOR3& up);

    // The unit vector from the requested eye toward the requested target; an
    // eye on the target gives the null vector (normalizeSafe).
    D3DXVECTOR3 getViewDirection() const;

    // The unit direction, from the eye, of the ray through screen position
    // (x, y) in pixels of the host's screen (1024 x 768 without a host). Built
    // from the projection's scale factors, the view direction and up, so it
    // holds for a perspective projection and an up at right angles to the
    // view direction (as the orbiting camera keeps it). Costs a few flops.
    D3DXVECTOR3 screenToRay(int x, int y) const;

    const D3DXVECTOR3& getEye() const { return eye_; }
    const D3DXVECTOR3& getTarget() const { return target_; }
    const D3DXVECTOR3& getUp() const { return up_; }
    // The set the view was last built from.
    const D3DXVECTOR3& getCurrentEye() const { return currentEye_; }
    const D3DXVECTOR3& getCurrentTarget() const { return currentTarget_; }
    const D3DXVECTOR3& getCurrentUp() const { return currentUp_; }

    // The view volume of the last apply.
    const ViewFrustum& getFrustum() const { return frustum_; }
    float getFar() const { return far_; }
    float getNear() const { return near_; }
    float getFieldOfView() const { return fieldOfView_; }
    float getAspect() const { return aspect_; }

protected:
    D3DXMATRIX projection_;
    D3DXMATRIX view_;
    float far_;
    float near_;
    float fieldOfView_;  // degrees
    float aspect_;
    ViewFrustum frustum_;
    D3DXVECTOR3 eye_;
    D3DXVECTOR3 target_;
    D3DXVECTOR3 up_;
    D3DXVECTOR3 currentEye_;
    D3DXVECTOR3 currentTarget_;
    D3DXVECTOR3 currentUp_;
};

// Degrees to radians, as the camera code has always converted them.
inline constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace QZCommonLib
