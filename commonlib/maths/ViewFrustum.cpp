#include "commonlib/maths/ViewFrustum.h"

namespace QZCommonLib {

bool ViewFrustum::containsSphere(const D3DXVECTOR3& centre, float radius) const {
    for (const Plane& p : planes)
        if (radius + (p.a * centre.x + p.b * centre.y + p.c * centre.z + p.d) < 0.0f) return false;
    return true;
}

namespace {

// Column j of m as a plane.
Plane column(const D3DXMATRIX& m, int j) {
    return {m.m[0][j], m.m[1][j], m.m[2][j], m.m[3][j]};
}

Plane combine(const Plane& w, const Plane& c, float sign) {
    const Plane p{w.a + sign * c.a, w.b + sign * c.b, w.c + sign * c.c, w.d + sign * c.d};
    const float k = 1.0f / normalizingLength(p.normal());
    return {p.a * k, p.b * k, p.c * k, p.d * k};
}

}  // namespace

void extractFrustumPlanes(ViewFrustum* frustum, const D3DXMATRIX& projection, const D3DXMATRIX& view) {
    D3DXMATRIX m;
    D3DXMatrixMultiply(&m, &view, &projection);
    // A clip-space point (x, y, z, w) is inside when -w <= x <= w, -w <= y <= w
    // and -w <= z <= w; each bound is a plane of column 3 and another column.
    // Direct3D's depth starts at 0, not -w, so the near plane lies in front of
    // the camera's near distance (at about half of it): it culls a little less
    // than it could, never something visible.
    const Plane c0 = column(m, 0), c1 = column(m, 1), c2 = column(m, 2), c3 = column(m, 3);
    Plane* planes = frustum->planes;
    planes[ViewFrustum::kRight] = combine(c3, c0, -1.0f);
    planes[ViewFrustum::kLeft] = combine(c3, c0, 1.0f);
    planes[ViewFrustum::kBottom] = combine(c3, c1, 1.0f);
    planes[ViewFrustum::kTop] = combine(c3, c1, -1.0f);
    planes[ViewFrustum::kFar] = combine(c3, c2, -1.0f);
    planes[ViewFrustum::kNear] = combine(c3, c2, 1.0f);
}

}  // namespace QZCommonLib
