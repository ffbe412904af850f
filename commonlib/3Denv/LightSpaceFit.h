// The light-space perspective fit of the shadow map: a light view looking
// along the light from the camera's eye, with its y axis along the camera's
// view direction, and a projection that puts the camera's near view volume
// (depth 0.5 to 200) and the casters near the eye into the unit volume, with
// a perspective along light-space y so that what is near the camera gets the
// most of the map.
#pragma once

#include <d3dx9math.h>

#include <vector>

namespace QZCommonLib {

class AbstractCamera;

struct LightSpace {
    D3DXMATRIX view;
    D3DXMATRIX projection;
    // The world-space points the projection encloses.
    std::vector<D3DXVECTOR3> focusPoints;
};

// The part of the view volume and the caster distance the map covers.
constexpr float kFocusNearDepth = 0.5f;
constexpr float kFocusFarDepth = 200.f;
constexpr float kFocusCasterDistance = 50.f;

// The unit direction the light travels: -lightPosition normalised; straight
// down for a light at the origin.
D3DXVECTOR3 lightDirectionOf(const D3DXVECTOR3& lightPosition);

// The eight corners of the camera's view volume between depths zNear and
// zFar, in world space, near plane first.
std::vector<D3DXVECTOR3> viewVolumeCorners(const AbstractCamera& camera, float zNear, float zFar);

// The perspective along light-space y: y maps to 0 at n and 1 at n + d, with
// w = y.
D3DXMATRIX lightSpacePerspective(float n, float d);
// The near distance of that perspective for a light-space box from minY to
// minY + d: minY + 0.1 d in front of the light's eye, else 0.25 d.
float lightSpaceNear(float minY, float d);
// The affine map of the box (lo, hi) onto x, y in -1..1 and z in 0..1. A flat
// side is taken as a tiny one.
D3DXMATRIX boxFit(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi);

// The fit for a frame. A camera looking along the light (and so a vertical
// light under a camera looking straight down) takes a world axis across the
// light in place of the view direction.
LightSpace fitLightSpace(const D3DXVECTOR3& lightPosition, const AbstractCamera& camera,
                         const std::vector<D3DXVECTOR3>& casters);

}  // namespace QZCommonLib
