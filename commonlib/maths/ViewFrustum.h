// The six planes of a camera's view volume, for culling by bounding spheres.
#pragma once

#include "commonlib/maths/Geometry.h"

#include <d3dx9math.h>

namespace QZCommonLib {

struct ViewFrustum {
    enum PlaneIndex { kRight, kLeft, kBottom, kTop, kFar, kNear, kPlaneCount };

    // Unit normals pointing into the volume: a point p is inside a plane when
    // a p.x + b p.y + c p.z + d >= 0.
    Plane planes[kPlaneCount];

    // False when the sphere lies wholly outside one of the planes, tested in
    // order; a sphere that only reaches into the volume counts as inside.
    bool containsSphere(const D3DXVECTOR3& centre, float radius) const;
    bool containsSphere(const Sphere& sphere) const { return containsSphere(sphere.centre, sphere.radius); }
};

// Fills the frustum with the planes of view x projection (Gribb and
// Hartmann's extraction from the combined matrix's columns), each scaled to a
// unit normal. A plane whose normal is too short to scale (a degenerate
// matrix) is kept as it is, by the rule of normalizeSafe, never made infinite.
void extractFrustumPlanes(ViewFrustum* frustum, const D3DXMATRIX& projection, const D3DXMATRIX& view);

}  // namespace QZCommonLib
