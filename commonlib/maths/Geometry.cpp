/*
 * Implements the normalisation rule that planes and other vector code build on, the debug text and
 * the ray test for spheres.
 */
#include "commonlib/maths/Geometry.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace QZCommonLib {

float normalizingLength(const D3DXVECTOR3& v) {
    const float length = std::sqrt(vec3Dot(v, v));
    return length <= kMinNormalizeLength ? 1.0f : length;
}

D3DXVECTOR3* normalizeSafe(D3DXVECTOR3* v) {
    *v *= 1.0f / normalizingLength(*v);
    return v;
}

std::string vec3ToString(const D3DXVECTOR3& v) {
    // Room for three of the longest "%5.5f" floats (-FLT_MAX takes 46 bytes).
    std::array<char, 160> text;
    std::snprintf(text.data(), text.size(), "(%5.5f,%5.5f,%5.5f)", static_cast<double>(v.x),
                  static_cast<double>(v.y), static_cast<double>(v.z));
    return text.data();
}

Plane Plane::fromPoints(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2) {
    D3DXVECTOR3 n;
    // Points on one line give a null cross product, which normalizeSafe leaves alone, so the
    // normal and d both end up 0.
    vec3Cross(&n, p1 - p0, p2 - p1);
    normalizeSafe(&n);
    return {n.x, n.y, n.z, vec3Dot(n, p1)};
}

bool Sphere::intersectsRay(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) const {
    const D3DXVECTOR3 toCentre = centre - origin;
    const float distanceSq = vec3Dot(toCentre, toCentre);
    const float radiusSq = radius * radius;
    if (distanceSq < radiusSq) return true;
    const float along = vec3Dot(toCentre, direction);
    // The origin is not inside here, so with the centre behind it the ray only moves away.
    if (along < 0.0f) return false;
    // Compares squares to avoid a root: centre 5 away, radius 3, along 4 gives 16 - 25 + 9 = 0, a
    // ray that just touches.
    return along * along - distanceSq + radiusSq >= 0.0f;
}

}  // namespace QZCommonLib
