/*
 * Builds the light view and projection from two bounding boxes of one point list. The y range of
 * the points in light space sets the near distance and depth of the perspective; the same points
 * sent through that perspective then give the box that is scaled onto the unit volume. Matrices
 * act on row vectors, so the left factor of a product applies first.
 */
#include "commonlib/3Denv/LightSpaceFit.h"

#include "commonlib/framework/AbstractCamera.h"

#include <algorithm>
#include <cmath>

namespace QZCommonLib {

namespace {

// Sides and lengths below this count as degenerate.
constexpr float kTiny = 1e-6f;
// Cross products of unit vectors shorter than this (about 0.06 degrees
// apart) give no usable direction.
constexpr float kParallel = 1e-3f;

// The list must not be empty, since front() is read before the loop; the one fitLightSpace passes
// starts with eight corners.
void boundingBox(const std::vector<D3DXVECTOR3>& points, D3DXVECTOR3& lo, D3DXVECTOR3& hi) {
    lo = hi = points.front();
    for (const D3DXVECTOR3& p : points) {
        lo = D3DXVECTOR3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = D3DXVECTOR3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
}

// D3DXVec3TransformCoord divides by w, so with a perspective in m the results are the projected
// points.
std::vector<D3DXVECTOR3> transformed(const std::vector<D3DXVECTOR3>& points, const D3DXMATRIX& m) {
    std::vector<D3DXVECTOR3> out(points.size());
    for (size_t i = 0; i < points.size(); ++i) D3DXVec3TransformCoord(&out[i], &points[i], &m);
    return out;
}

// A unit vector at right angles to the light, for a view along it.
D3DXVECTOR3 acrossLight(const D3DXVECTOR3& light) {
    // With |light.z| under 0.9 the cross product with z is at least 0.43 long; otherwise |light.x|
    // is at most 0.44 and the x axis is well clear of the light.
    const D3DXVECTOR3 axis = std::fabs(light.z) < 0.9f ? D3DXVECTOR3(0, 0, 1) : D3DXVECTOR3(1, 0, 0);
    D3DXVECTOR3 left;
    D3DXVec3Cross(&left, &axis, &light);
    D3DXVec3Normalize(&left, &left);
    return left;
}

}  // namespace

D3DXVECTOR3 lightDirectionOf(const D3DXVECTOR3& lightPosition) {
    const float length = D3DXVec3Length(&lightPosition);
    // Written as a negated test so that a NaN length also ends up here.
    if (!(length > kTiny)) return D3DXVECTOR3(0, -1, 0);
    return -lightPosition / length;
}

std::vector<D3DXVECTOR3> viewVolumeCorners(const AbstractCamera& camera, float zNear, float zFar) {
    // Half the volume's height at depth 1. For 90 degrees t is 1, so at z = 200 and aspect 1.5 the
    // corners lie at x = +-300, y = +-200.
    const float t = std::tan(camera.getFieldOfView() * kRadiansPerDegree / 2.f);
    const float a = camera.getAspect();
    D3DXMATRIX toWorld;
    D3DXMatrixInverse(&toWorld, nullptr, &camera.getViewMatrix());
    std::vector<D3DXVECTOR3> corners;
    for (const float z : {zNear, zFar}) {
        const D3DXVECTOR3 local[4] = {{a * t * z, t * z, z}, {a * t * z, -t * z, z},
                                      {-a * t * z, -t * z, z}, {-a * t * z, t * z, z}};
        for (const D3DXVECTOR3& p : local) {
            D3DXVECTOR3 world;
            D3DXVec3TransformCoord(&world, &p, &toWorld);
            corners.push_back(world);
        }
    }
    return corners;
}

D3DXMATRIX lightSpacePerspective(float n, float d) {
    d = std::max(d, kTiny);
    const float f = n + d;
    // The 1 in the second row makes w = y. With n = 10, d = 40: y = 10 gives 0, y = 50 gives (62.5
    // - 12.5) / 50 = 1, and y = 20 already gives 0.625, so the nearest quarter takes over half the
    // map.
    D3DXMATRIX p(1, 0, 0, 0,
                 0, f / d, 0, 1,
                 0, 0, 1, 0,
                 0, -f * n / d, 0, 0);
    return p;
}

// For d = 40, minY = 5 gives 9 and minY = -10 gives 10; the result stays above zero, as the divide
// by y needs.
float lightSpaceNear(float minY, float d) { return minY > 0.f ? minY + 0.1f * d : 0.25f * d; }

D3DXMATRIX boxFit(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi) {
    const float w = std::max(hi.x - lo.x, kTiny);
    const float h = std::max(hi.y - lo.y, kTiny);
    const float depth = std::max(hi.z - lo.z, kTiny);
    // For x from 2 to 6, w is 4 and x maps to 0.5x - 2, that is -1 to 1.
    D3DXMATRIX m(2.f / w, 0, 0, 0,
                 0, 2.f / h, 0, 0,
                 0, 0, 1.f / depth, 0,
                 -(lo.x + hi.x) / w, -(lo.y + hi.y) / h, -lo.z / depth, 1);
    return m;
}

LightSpace fitLightSpace(const D3DXVECTOR3& lightPosition, const AbstractCamera& camera,
                         const std::vector<D3DXVECTOR3>& casters) {
    const D3DXVECTOR3 light = lightDirectionOf(lightPosition);
    const D3DXVECTOR3 view = camera.getViewDirection();
    D3DXVECTOR3 left;
    D3DXVec3Cross(&left, &view, &light);
    if (D3DXVec3Length(&left) < kParallel) left = acrossLight(light);
    else D3DXVec3Normalize(&left, &left);
    D3DXVECTOR3 up;
    // This is the part of the view direction at right angles to the light.
    D3DXVec3Cross(&up, &light, &left);
    D3DXVec3Normalize(&up, &up);

    LightSpace space;
    const D3DXVECTOR3 eye = camera.getEye();
    const D3DXVECTOR3 at = eye + light;
    D3DXMatrixLookAtLH(&space.view, &eye, &at, &up);

    space.focusPoints = viewVolumeCorners(camera, kFocusNearDepth, kFocusFarDepth);
    for (const D3DXVECTOR3& caster : casters) {
        const D3DXVECTOR3 offset = caster - eye;
        if (D3DXVec3Length(&offset) <= kFocusCasterDistance) space.focusPoints.push_back(caster);
    }

    D3DXVECTOR3 lo, hi;
    boundingBox(transformed(space.focusPoints, space.view), lo, hi);
    const float d = std::max(hi.y - lo.y, kTiny);
    const float n = lightSpaceNear(lo.y, d);
    const D3DXMATRIX perspective = lightSpacePerspective(n, d);
    D3DXMATRIX shift;
    // Moves the lowest point to y = n, so that w is positive for all focus points. The shift stays
    // in the returned view, and the projection fits only together with it.
    D3DXMatrixTranslation(&shift, 0.f, n - lo.y, 0.f);
    space.view *= shift;
    boundingBox(transformed(space.focusPoints, space.view * perspective), lo, hi);
    space.projection = perspective * boxFit(lo, hi);
    return space;
}

}  // namespace QZCommonLib
