// An axis-aligned box in its own frame, placed in the world by a matrix when
// it is tested: segment tests for picking and for shots against map objects.
#pragma once

#include "commonlib/maths/Geometry.h"

#include <d3dx9math.h>

namespace QZCommonLib {

// A segment given by its offset from its start point (the record's order).
struct Segment {
    D3DXVECTOR3 offset;
    D3DXVECTOR3 start;
};

class BoundingBox {
public:
    // Corners for extents x0..x1, y0..y1, z0..z1.
    enum Corner { kX0Y0Z0, kX0Y0Z1, kX1Y0Z1, kX1Y0Z0, kX0Y1Z0, kX0Y1Z1, kX1Y1Z1, kX1Y1Z0, kCornerCount };
    // Faces; each pair (0, 1), (2, 3), (4, 5) is opposite.
    enum Face { kY0, kY1, kX0, kX1, kZ0, kZ1, kFaceCount };

    // Every corner at the origin, every plane (0, 1, 0, 0), until setExtents.
    BoundingBox();
    BoundingBox(float x0, float x1, float y0, float y1, float z0, float z1);

    void setExtents(float x0, float x1, float y0, float y1, float z0, float z1);

    // Whether the segment from start to *end enters the box through a face,
    // in the box's frame. On a hit *end becomes the entry point; otherwise it
    // is left alone. A segment that starts inside the box is no hit.
    bool clipRay(const D3DXVECTOR3& start, D3DXVECTOR3* end) const;

    // clipRay for a box whose frame is the world moved by origin: start and
    // *end are world points, and on a hit *end becomes the world entry point.
    bool intersectSegment(const D3DXVECTOR3& origin, const D3DXVECTOR3& start, D3DXVECTOR3* end) const;

    // clipRay for a box placed by world: on a hit the segment's offset is cut
    // to reach the world entry point. A world matrix without an inverse (a box
    // scaled to nothing) is never hit.
    bool intersectsTransformed(const D3DXMATRIX& world, Segment* segment) const;

    const D3DXVECTOR3& corner(int i) const { return corners_[i]; }
    // Normal pointing out of the box; a point p is on the inner side when
    // n . p - d <= 0.
    const Plane& plane(int i) const { return planes_[i]; }

private:
    D3DXVECTOR3 corners_[kCornerCount];
    Plane planes_[kFaceCount];
};

}  // namespace QZCommonLib
