#include "commonlib/maths/BoundingBox.h"

namespace QZCommonLib {

namespace {

// n . p - d: positive outside the face, 0 or less on its inner side.
float outside(const Plane& plane, const D3DXVECTOR3& p) {
    return vec3Dot(plane.normal(), p) - plane.d;
}

}  // namespace

BoundingBox::BoundingBox() {
    for (D3DXVECTOR3& c : corners_) vec3Zero(&c);
    for (Plane& p : planes_) p = {0.0f, 1.0f, 0.0f, 0.0f};
}

BoundingBox::BoundingBox(float x0, float x1, float y0, float y1, float z0, float z1) : BoundingBox() {
    setExtents(x0, x1, y0, y1, z0, z1);
}

void BoundingBox::setExtents(float x0, float x1, float y0, float y1, float z0, float z1) {
    D3DXVECTOR3* c = corners_;
    c[kX0Y0Z0] = {x0, y0, z0};
    c[kX0Y0Z1] = {x0, y0, z1};
    c[kX1Y0Z1] = {x1, y0, z1};
    c[kX1Y0Z0] = {x1, y0, z0};
    c[kX0Y1Z0] = {x0, y1, z0};
    c[kX0Y1Z1] = {x0, y1, z1};
    c[kX1Y1Z1] = {x1, y1, z1};
    c[kX1Y1Z0] = {x1, y1, z0};
    // Each face wound so that fromPoints gives its outward normal.
    planes_[kY0] = Plane::fromPoints(c[kX1Y0Z1], c[kX0Y0Z1], c[kX0Y0Z0]);
    planes_[kY1] = Plane::fromPoints(c[kX0Y1Z0], c[kX0Y1Z1], c[kX1Y1Z1]);
    planes_[kX0] = Plane::fromPoints(c[kX0Y1Z1], c[kX0Y1Z0], c[kX0Y0Z0]);
    planes_[kX1] = Plane::fromPoints(c[kX1Y1Z0], c[kX1Y1Z1], c[kX1Y0Z1]);
    planes_[kZ0] = Plane::fromPoints(c[kX0Y1Z0], c[kX1Y1Z0], c[kX1Y0Z0]);
    planes_[kZ1] = Plane::fromPoints(c[kX1Y1Z1], c[kX0Y1Z1], c[kX0Y0Z1]);
}

bool BoundingBox::clipRay(const D3DXVECTOR3& start, D3DXVECTOR3* end) const {
    const D3DXVECTOR3 delta = *end - start;
    for (int k = 0; k < kFaceCount; ++k) {
        // Only a face that the segment crosses from its outer to its inner side
        // can be where it enters.
        const float s = outside(planes_[k], start);
        const float e = outside(planes_[k], *end);
        if (!(s > 0.0f && e <= 0.0f)) continue;
        // Where the segment crosses the face's plane; it enters there when that
        // point is inside the four faces around it (those of the other pairs).
        const D3DXVECTOR3 p = start + delta * (s / (s - e));
        const int j = (2 * (k / 2) + 2) % kFaceCount;
        const int m = (j + 2) % kFaceCount;
        if (outside(planes_[j], p) <= 0.0f && outside(planes_[j + 1], p) <= 0.0f &&
            outside(planes_[m], p) <= 0.0f && outside(planes_[m + 1], p) <= 0.0f) {
            *end = p;
            return true;
        }
    }
    return false;
}

bool BoundingBox::intersectSegment(const D3DXVECTOR3& origin, const D3DXVECTOR3& start,
                                   D3DXVECTOR3* end) const {
    D3DXVECTOR3 localEnd = *end - origin;
    if (!clipRay(start - origin, &localEnd)) return false;
    *end = localEnd + origin;
    return true;
}

bool BoundingBox::intersectsTransformed(const D3DXMATRIX& world, Segment* segment) const {
    D3DXMATRIX toLocal;
    if (!D3DXMatrixInverse(&toLocal, nullptr, &world)) return false;
    const D3DXVECTOR3 worldEnd = segment->start + segment->offset;
    D3DXVECTOR3 start, end;
    D3DXVec3TransformCoord(&start, &segment->start, &toLocal);
    D3DXVec3TransformCoord(&end, &worldEnd, &toLocal);
    if (!clipRay(start, &end)) return false;
    D3DXVECTOR3 entry;
    D3DXVec3TransformCoord(&entry, &end, &world);
    segment->offset = entry - segment->start;
    return true;
}

}  // namespace QZCommonLib
