/*
 * Checks the vector, plane, grid, sphere, frustum, box and quaternion routines against values
 * worked by hand and, for rotations, against D3DX. Tables of cases feed one call each, and the
 * name or input of a case is often streamed into the failure message. The local helpers compare
 * planes and quaternions component by component and wrap the routines that write through a
 * pointer, so that calls can be nested inside an expectation. The tests share only constants and
 * these helpers, so they can run in any order.
 */
#include "tests/support/MathsMatchers.h"
#include "commonlib/maths/BoundingBox.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/GridAddress.h"
#include "commonlib/maths/Quaternion.h"
#include "commonlib/maths/ViewFrustum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

using namespace QZCommonLib;

namespace {

// About 0.7071, the sine and cosine of 45 degrees. It appears both in the unit normals of diagonal
// planes and in the quaternion of a quarter turn, which holds the cosine and sine of half its
// angle.
const float kHalfRoot2 = std::sqrt(0.5f);

::testing::AssertionResult nearPlane(const Plane& actual, const Plane& expected,
                                     float tolerance = kTolerance) {
    // The coefficients are compared as they stand, so a plane with all four signs flipped does not
    // match although it holds the same points. That makes the direction of the normal part of each
    // check.
    if (!within(actual.a, expected.a, tolerance) || !within(actual.b, expected.b, tolerance) ||
        !within(actual.c, expected.c, tolerance) || !within(actual.d, expected.d, tolerance))
        return ::testing::AssertionFailure() << "(" << actual.a << ", " << actual.b << ", " << actual.c
                                             << ", " << actual.d << "), expected (" << expected.a << ", "
                                             << expected.b << ", " << expected.c << ", " << expected.d
                                             << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult nearQuaternion(const Quaternion& actual, const Quaternion& expected) {
    // q and -q are the same rotation but do not match here, so the tests also fix which of the two
    // signs a routine returns.
    if (!within(actual.w, expected.w, kTolerance) || !within(actual.x, expected.x, kTolerance) ||
        !within(actual.y, expected.y, kTolerance) || !within(actual.z, expected.z, kTolerance))
        return ::testing::AssertionFailure() << "(" << actual.w << "; " << actual.x << ", " << actual.y
                                             << ", " << actual.z << "), expected (" << expected.w << "; "
                                             << expected.x << ", " << expected.y << ", " << expected.z
                                             << ")";
    return ::testing::AssertionSuccess();
}

// The result is copied out while the local is still alive, so calls can be nested, as in
// rotated(p, rotated(q, v)).
D3DXVECTOR3 rotated(const Quaternion& q, const D3DXVECTOR3& v) {
    D3DXVECTOR3 out;
    return *quaternionRotate(q, &out, v);
}

// The angle is in radians, and the axis need not have unit length.
Quaternion axisAngle(float angle, const D3DXVECTOR3& axis) {
    Quaternion q;
    return *quaternionFromAxisAngle(&q, angle, axis);
}

}  // namespace

// ---------------------------------------------------------------- vectors

TEST(Vector, NormalizeSafeLeavesTinyVectorsAlone) {
    struct Case {
        D3DXVECTOR3 in, out;
    };
    // The cut-off lies between the third and fourth rows: a length of about 7.1e-7 is left alone,
    // while 2e-6 is scaled to 1. The null vector must come back as it is and not as a division by
    // zero.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-7f, 0, 0}, {1e-7f, 0, 0}},
        {{0, -5e-7f, 5e-7f}, {0, -5e-7f, 5e-7f}},
        {{0, 2e-6f, 0}, {0, 1, 0}},
        {{3, 0, 4}, {0.6f, 0, 0.8f}},
        {{-2, -2, -2}, {-1 / std::sqrt(3.0f), -1 / std::sqrt(3.0f), -1 / std::sqrt(3.0f)}},
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 v = c.in;
        EXPECT_EQ(normalizeSafe(&v), &v);
        // The tolerance is wider than the tiny inputs, yet it still tells the cases apart: had one
        // of them been normalised, a component would be 0.7 or more.
        EXPECT_TRUE(vectorNear(v, c.out, 1e-6f)) << vec3ToString(c.in);
    }
}

TEST(Vector, DotCrossZeroAndText) {
    const D3DXVECTOR3 a(1, 2, 3), b(-4, 5, 0.5f);
    // 1 * -4 + 2 * 5 + 3 * 0.5 = 7.5.
    EXPECT_FLOAT_EQ(vec3Dot(a, b), 7.5f);
    D3DXVECTOR3 c;
    EXPECT_TRUE(vectorNear(*vec3Cross(&c, a, b), {-14, -12.5f, 13}));
    EXPECT_TRUE(vectorNear(*vec3Cross(&c, {1, 0, 0}, {0, 1, 0}), {0, 0, 1}));
    // The output may be an input.
    c = a;
    // All inputs must be read before the output is written. If x were stored first, y would become
    // 3 * -4 - (-14 * 0.5) = -5 in place of -12.5.
    vec3Cross(&c, c, b);
    EXPECT_TRUE(vectorNear(c, {-14, -12.5f, 13}));
    vec3Zero(&c);
    EXPECT_EQ(c, D3DXVECTOR3(0, 0, 0));

    // Five decimals, no spaces after the commas, and no exponent for large values.
    EXPECT_EQ(vec3ToString({1, 2, 3}), "(1.00000,2.00000,3.00000)");
    EXPECT_EQ(vec3ToString({-0.5f, 100000, 0.125f}), "(-0.50000,100000.00000,0.12500)");
    // The longest floats are written whole.
    const std::string huge = vec3ToString({-FLT_MAX, -FLT_MAX, -FLT_MAX});
    // Each number takes a minus sign, 39 digits, the point and five decimals, 46 characters in
    // all; two brackets and two commas add 4. A buffer sized for ordinary coordinates would cut
    // this text short.
    EXPECT_EQ(huge.size(), 3 * 46 + 4u);
    EXPECT_EQ(huge.back(), ')');
}

TEST(Vector, PlaneFromPoints) {
    // The normal is the cross product of the edges in the order of the points, here (1, 0, 0) x
    // (1, 0, 1) = (0, -1, 0), so reversing the order flips it. d is the normal dotted with a point
    // of the plane, -1 * 3 = -3, so points on the plane satisfy n.p = d. The frustum planes
    // further down use the other sign, n.p + d = 0.
    const Plane ground = Plane::fromPoints({0, 3, 0}, {1, 3, 0}, {1, 3, 1});
    EXPECT_TRUE(nearPlane(ground, {0, -1, 0, -3}));
    const Plane tilted = Plane::fromPoints({0, 0, 0}, {0, 0, 2}, {2, 2, 2});
    EXPECT_TRUE(nearPlane(tilted, {-kHalfRoot2, kHalfRoot2, 0, 0}));
    // Three points on a line have no plane: the normal stays null.
    EXPECT_TRUE(nearPlane(Plane::fromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), {0, 0, 0, 0}));
}

TEST(Vector, GridAddressValidity) {
    struct Case {
        GridAddress address;
        bool valid;
    };
    // One negative component is enough to make an address invalid. Each of the four is tried
    // alone, so a check that skips one would show.
    const std::vector<Case> cases = {
        {{0, 0, 0, 0}, true},   {{3, 7, 15, 15}, true}, {{-1, 0, 0, 0}, false},
        {{0, -1, 0, 0}, false}, {{0, 0, -1, 0}, false}, {{0, 0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        // Starts out valid and different from each row, so a component that the assignment failed
        // to copy would stay at 9 and be noticed.
        GridAddress copy = {9, 9, 9, 9};
        copy = c.address;
        EXPECT_EQ(copy.isValid(), c.valid) << copy.blockX << " " << copy.blockZ << " " << copy.cellX << " "
                                           << copy.cellZ;
        EXPECT_EQ(copy.cellZ, c.address.cellZ);
    }
}

// ---------------------------------------------------------------- spheres and frustums

TEST(Sphere, IntersectsRay) {
    const Sphere sphere = {{0, 0, 10}, 1};
    struct Case {
        const char* name;
        D3DXVECTOR3 origin, direction;
        bool hit;
    };
    // A sphere counts as hit when the origin is inside it, whatever the direction, or when it lies
    // ahead and the ray passes within the radius, touching included. For the slanted ray the
    // centre projects to 9.95 along it, which leaves a distance of sqrt(100 - 99.01) = 0.995, just
    // under 1.
    const std::vector<Case> cases = {
        {"toward", {0, 0, 0}, {0, 0, 1}, true},
        {"away", {0, 0, 0}, {0, 0, -1}, false},
        {"across", {0, 0, 0}, {0, 1, 0}, false},
        {"from inside, away", {0, 0, 10.5f}, {0, 0, -1}, true},
        {"grazing", {1, 0, 0}, {0, 0, 1}, true},
        {"just beside", {1.01f, 0, 0}, {0, 0, 1}, false},
        {"slanted through", {0, 0, 0}, {0, 0.0995037f, 0.9950372f}, true},
        {"past the far side", {0, 0, 20}, {0, 0, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sphere.intersectsRay(c.origin, c.direction), c.hit) << c.name;
}

TEST(ViewFrustum, PlanesOfAPerspectiveCamera) {
    // At the origin looking down +z, 90 degrees each way, depth 1 to 100.
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(0, 0, 0), at(0, 0, 1), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 2, 1.0f, 1.0f, 100.0f);
    ViewFrustum frustum;
    // The projection comes before the view. Both have the same type, so swapped arguments would
    // compile and give wrong planes.
    extractFrustumPlanes(&frustum, projection, view);
    // The normals are unit length and point inwards, so n.p + d is the distance inside a plane.
    // With 90 degrees clip x is x and w is z, so the right plane is w - x = z - x, divided by
    // sqrt(2). The near plane is z + w in clip space, (199 z - 100) / 99, which is zero at z = 100
    // / 199, about 0.5. The order of the planes is part of the check.
    const Plane expected[] = {
        {-kHalfRoot2, 0, kHalfRoot2, 0},  // right: x <= z
        {kHalfRoot2, 0, kHalfRoot2, 0},   // left: -x <= z
        {0, kHalfRoot2, kHalfRoot2, 0},   // bottom
        {0, -kHalfRoot2, kHalfRoot2, 0},  // top
        {0, 0, -1, 100},                  // far
        {0, 0, 1, -100.0f / 199.0f},      // near, from -w <= z
    };
    // The far plane comes from 1 - far / (far - near): a float cancellation.
    for (int i = 0; i < ViewFrustum::kPlaneCount; ++i)
        EXPECT_TRUE(nearPlane(frustum.planes[i], expected[i], 1e-3f)) << "plane " << i;

    struct Case {
        const char* name;
        Sphere sphere;
        bool inside;
    };
    // Inside means not wholly outside any one plane: the signed distance of the centre may be
    // negative by up to the radius. At z 100.5 it is -0.5 from the far plane, within the radius of
    // 1; at 101.5 it is -1.5, which is out.
    const std::vector<Case> cases = {
        {"ahead", {{0, 0, 50}, 1}, true},
        {"behind", {{0, 0, -5}, 1}, false},
        {"poking through the far plane", {{0, 0, 100.5f}, 1}, true},
        {"beyond the far plane", {{0, 0, 101.5f}, 1}, false},
        // 10 / sqrt(2) = 7.07 outside the right plane.
        {"reaching in from the right", {{60, 0, 50}, 8}, true},
        {"just short on the right", {{60, 0, 50}, 7}, false},
        {"above", {{0, 60, 50}, 7}, false},
        {"below, reaching in", {{0, -60, 50}, 8}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.containsSphere(c.sphere), c.inside) << c.name;
        // The overload taking centre and radius has to agree with the one taking a sphere.
        EXPECT_EQ(frustum.containsSphere(c.sphere.centre, c.sphere.radius), c.inside) << c.name;
    }
}

TEST(ViewFrustum, FollowsTheCamerasView) {
    D3DXMATRIX view, projection;
    const D3DXVECTOR3 eye(10, 0, 0), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, D3DX_PI / 3, 4.0f / 3.0f, 0.5f, 1000.0f);
    ViewFrustum frustum;
    extractFrustumPlanes(&frustum, projection, view);
    // The planes are in world space. The camera looks along -x from x = 10, so x = 20 is behind it
    // and x = -2000 is 2010 away, beyond the depth of 1000. At the origin's depth of 10 the half
    // width is 10 * tan(30 degrees) * 4 / 3 = 7.7, far short of z = 50.
    EXPECT_TRUE(frustum.containsSphere({0, 0, 0}, 1));
    EXPECT_FALSE(frustum.containsSphere({20, 0, 0}, 1));
    EXPECT_FALSE(frustum.containsSphere({0, 0, 50}, 1));
    EXPECT_FALSE(frustum.containsSphere({-2000, 0, 0}, 1));
}

TEST(ViewFrustum, DegenerateMatricesGiveFinitePlanes) {
    const D3DXMATRIX zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ViewFrustum frustum;
    // Zero matrices give normals of length 0. Dividing by that length would produce NaN, which the
    // checks below reject, and no plane may then turn the sphere away.
    extractFrustumPlanes(&frustum, zero, zero);
    for (const Plane& p : frustum.planes) {
        EXPECT_TRUE(std::isfinite(p.a) && std::isfinite(p.b) && std::isfinite(p.c) && std::isfinite(p.d));
    }
    EXPECT_TRUE(frustum.containsSphere({1, 2, 3}, 1));
}

// ---------------------------------------------------------------- boxes

TEST(BoundingBox, CornersAndOutwardPlanes) {
    // The arguments go in pairs, minimum then maximum, for x, y and z.
    const BoundingBox box(-1, 2, -3, 4, -5, 6);
    // Corners 0 to 3 go round the bottom face and 4 to 7 round the top in the same order, so
    // corner i + 4 stands directly above corner i.
    const D3DXVECTOR3 corners[] = {{-1, -3, -5}, {-1, -3, 6}, {2, -3, 6}, {2, -3, -5},
                                   {-1, 4, -5},  {-1, 4, 6},  {2, 4, 6},  {2, 4, -5}};
    for (int i = 0; i < BoundingBox::kCornerCount; ++i) EXPECT_EQ(box.corner(i), corners[i]) << i;
    // Faces come as bottom, top, low x, high x, low z, high z. The normals point outwards and d is
    // n.p for a point of the face: the bottom has -1 * -3 = 3.
    const Plane planes[] = {{0, -1, 0, 3}, {0, 1, 0, 4}, {-1, 0, 0, 1},
                            {1, 0, 0, 2},  {0, 0, -1, 5}, {0, 0, 1, 6}};
    for (int i = 0; i < BoundingBox::kFaceCount; ++i) EXPECT_TRUE(nearPlane(box.plane(i), planes[i])) << i;

    // A default box has all its corners at the origin, and its six planes are the same upward one,
    // not six outward ones.
    const BoundingBox empty;
    for (int i = 0; i < BoundingBox::kCornerCount; ++i) EXPECT_EQ(empty.corner(i), D3DXVECTOR3(0, 0, 0));
    for (int i = 0; i < BoundingBox::kFaceCount; ++i) EXPECT_TRUE(nearPlane(empty.plane(i), {0, 1, 0, 0}));
}

TEST(BoundingBox, ClipRay) {
    const BoundingBox box(0, 1, 0, 1, 0, 1);
    struct Case {
        const char* name;
        D3DXVECTOR3 start, end;
        bool hit;
        D3DXVECTOR3 entry;  // the end afterwards
    };
    // A hit means entering from outside, so a start inside the box is a miss. On a hit the end is
    // moved back to the entry point; on a miss it stays as passed. From (0, 3, 0) to (1, -1, 1)
    // the height falls to 1 halfway, at (0.5, 1, 0.5). The ray past the corner meets x = 0 at z =
    // 2.5 and z = 1 at x = 1.5, both off the faces.
    const std::vector<Case> cases = {
        {"straight through x0", {-1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}, true, {0, 0.5f, 0.5f}},
        {"straight through x1", {3, 0.25f, 0.75f}, {-3, 0.25f, 0.75f}, true, {1, 0.25f, 0.75f}},
        {"down through the top", {0.5f, 5, 0.5f}, {0.5f, -5, 0.5f}, true, {0.5f, 1, 0.5f}},
        {"up through the bottom", {0.2f, -1, 0.3f}, {0.2f, 0.5f, 0.3f}, true, {0.2f, 0, 0.3f}},
        {"through z0", {0.5f, 0.5f, -2}, {0.5f, 0.5f, 0.5f}, true, {0.5f, 0.5f, 0}},
        {"ending on the face", {-1, 0.5f, 0.5f}, {0, 0.5f, 0.5f}, true, {0, 0.5f, 0.5f}},
        {"slanted into z1", {-1, 0.5f, 2.5f}, {2, 0.5f, -0.5f}, true, {0.5f, 0.5f, 1}},
        {"slanted into the top", {0, 3, 0}, {1, -1, 1}, true, {0.5f, 1, 0.5f}},
        {"starting inside", {0.5f, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, false, {3, 0.5f, 0.5f}},
        {"beside", {-1, 2, 0.5f}, {2, 2, 0.5f}, false, {2, 2, 0.5f}},
        {"stopping short", {-2, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}, false, {-0.5f, 0.5f, 0.5f}},
        {"pointing away", {2, 0.5f, 0.5f}, {5, 0.5f, 0.5f}, false, {5, 0.5f, 0.5f}},
        // Crosses the planes of x0 and z1, but beyond the box's corner.
        {"slanted past the corner", {-0.5f, 0.5f, 3}, {3, 0.5f, -0.5f}, false, {3, 0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        // A copy, because clipRay writes the entry point into its argument.
        D3DXVECTOR3 end = c.end;
        EXPECT_EQ(box.clipRay(c.start, &end), c.hit) << c.name;
        EXPECT_TRUE(vectorNear(end, c.entry)) << c.name;
    }
}

TEST(BoundingBox, IntersectSegmentInTheBoxFrame) {
    const BoundingBox box(0, 1, 0, 1, 0, 1);
    const D3DXVECTOR3 origin(10, 0, 0);
    D3DXVECTOR3 end(20, 0.5f, 0.5f);
    // The origin places the box in the world, at x 10 to 11, while start and end are world points.
    // In the box's frame the segment runs from x -5 to 10 and is cut at 0, which is 10 again once
    // the origin is added back.
    EXPECT_TRUE(box.intersectSegment(origin, {5, 0.5f, 0.5f}, &end));
    EXPECT_TRUE(vectorNear(end, {10, 0.5f, 0.5f}));
    end = D3DXVECTOR3(20, 0.5f, 0.5f);
    // At y 1.5 the segment passes above the box, and the end must come back untouched.
    EXPECT_FALSE(box.intersectSegment(origin, {5, 1.5f, 0.5f}, &end));
    EXPECT_EQ(end, D3DXVECTOR3(20, 0.5f, 0.5f));
}

TEST(BoundingBox, IntersectsTransformed) {
    // Turned a quarter about y, then moved: the box covers x 10..11, y 0..1, z -1..0.
    const BoundingBox box(0, 1, 0, 1, 0, 1);
    D3DXMATRIX rotation, translation;
    D3DXMatrixRotationY(&rotation, D3DX_PI / 2);
    D3DXMatrixTranslation(&translation, 10, 0, 0);
    // D3DX works on row vectors, so the left matrix acts first. The other way round the box would
    // be moved out along x and then swung about the origin to z -11 to -10.
    const D3DXMATRIX world = rotation * translation;

    // The offset comes first and the start second. On a hit only the offset changes: it is
    // shortened from 10 to 5, so that start plus offset lies on the face at x = 10.
    Segment segment = {{10, 0, 0}, {5, 0.5f, -0.5f}};
    EXPECT_TRUE(box.intersectsTransformed(world, &segment));
    EXPECT_TRUE(vectorNear(segment.offset, {5, 0, 0}));
    EXPECT_EQ(segment.start, D3DXVECTOR3(5, 0.5f, -0.5f));

    // z 0.5 would meet the box if it were only moved and not turned, so this miss shows that the
    // rotation is taken into account.
    segment = {{10, 0, 0}, {5, 0.5f, 0.5f}};
    EXPECT_FALSE(box.intersectsTransformed(world, &segment));
    EXPECT_EQ(segment.offset, D3DXVECTOR3(10, 0, 0));

    // A box scaled to nothing has no inside to reach.
    D3DXMATRIX flat;
    // With y scaled by 0 the matrix has determinant 0 and no inverse, so there is no way back into
    // the box's frame. The answer is a miss with the offset unchanged, although the segment
    // crosses x 0 to 1.
    D3DXMatrixScaling(&flat, 1, 0, 1);
    segment = {{10, 0, 0}, {-5, 0.5f, 0.5f}};
    EXPECT_FALSE(box.intersectsTransformed(flat, &segment));
    EXPECT_EQ(segment.offset, D3DXVECTOR3(10, 0, 0));
}

// ---------------------------------------------------------------- quaternions

TEST(Quaternion, FromAxisAngle) {
    // The axis of length 2 is made unit first; without that, z would be twice 0.7071.
    EXPECT_TRUE(nearQuaternion(axisAngle(D3DX_PI / 2, {0, 0, 2}), {kHalfRoot2, 0, 0, kHalfRoot2}));
    EXPECT_TRUE(nearQuaternion(axisAngle(D3DX_PI, {1, 0, 0}), {0, 1, 0, 0}));
    // A null axis: only the angle's cosine remains.
    EXPECT_TRUE(nearQuaternion(axisAngle(1.0f, {0, 0, 0}), {std::cos(0.5f), 0, 0, 0}));
    // An axis this short is not stretched to unit length, in line with normalizeSafe. If it were,
    // y would be sin(0.5) = 0.48.
    EXPECT_TRUE(nearQuaternion(axisAngle(1.0f, {0, 1e-7f, 0}), {std::cos(0.5f), 0, 1e-7f * std::sin(0.5f), 0}));
}

TEST(Quaternion, RotateMatchesTheD3DXRotation) {
    // The last two axes are not unit length and lie off the coordinate axes, so normalisation and
    // the mixed terms of the matrix are covered too.
    const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {-2, 0.5f, 1}};
    const float angles[] = {0.0f, 0.3f, D3DX_PI / 2, 2.5f, -1.0f};
    const D3DXVECTOR3 v(0.3f, -1.2f, 2.0f);
    for (const D3DXVECTOR3& axis : axes)
        for (float angle : angles) {
            const Quaternion q = axisAngle(angle, axis);
            D3DXMATRIX rotation, columns, rows;
            D3DXMatrixRotationAxis(&rotation, &axis, angle);
            D3DXVECTOR3 expected;
            D3DXVec3TransformCoord(&expected, &v, &rotation);
            EXPECT_TRUE(vectorNear(rotated(q, v), expected)) << angle;

            // The matrix is the transpose of D3DX's for the same rotation.
            quaternionToMatrix(q, &columns);
            // D3DXQUATERNION takes x, y, z, w, whereas Quaternion begins with w.
            const D3DXQUATERNION dx(q.x, q.y, q.z, q.w);
            D3DXMatrixRotationQuaternion(&rows, &dx);
            D3DXMATRIX transposed;
            // D3DX puts the vector on the left of the matrix. A matrix from quaternionToMatrix is
            // meant for a vector on the right, so it has to be transposed before D3DX transforms
            // can use it.
            D3DXMatrixTranspose(&transposed, &rows);
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) EXPECT_NEAR(columns(i, j), transposed(i, j), kTolerance);
        }
    // Two turns checked by hand fix the sense of rotation without relying on D3DX: x goes to y
    // about z, and -z goes to -x about y.
    EXPECT_TRUE(vectorNear(rotated(axisAngle(D3DX_PI / 2, {0, 0, 1}), {1, 0, 0}), {0, 1, 0}));
    EXPECT_TRUE(vectorNear(rotated(axisAngle(D3DX_PI / 2, {0, 1, 0}), {0, 0, -1}), {-1, 0, 0}));
}

TEST(Quaternion, MultiplyRotatesByTheRightOneFirst) {
    const Quaternion p = axisAngle(D3DX_PI / 2, {0, 0, 1});
    const Quaternion q = axisAngle(D3DX_PI / 2, {1, 0, 0});
    Quaternion pq;
    // With c = s = 0.7071 the product is (c + s k)(c + s i), which is 0.5 in each part because k i
    // = j. In the other order i k = -j, and y would be -0.5.
    quaternionMultiply(&pq, p, q);
    // A third of a turn about (1, 1, 1).
    EXPECT_TRUE(nearQuaternion(pq, {0.5f, 0.5f, 0.5f, 0.5f}));
    // z turns to -y about x, then -y to x about z.
    EXPECT_TRUE(vectorNear(rotated(pq, {0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(vectorNear(rotated(pq, {0, 0, 1}), rotated(p, rotated(q, {0, 0, 1}))));
    // The output may be an input.
    Quaternion r = p;
    // All of r must be read before it is overwritten, as with the cross product.
    quaternionMultiply(&r, r, q);
    EXPECT_TRUE(nearQuaternion(r, pq));
}

TEST(Quaternion, FromArc) {
    struct Case {
        D3DXVECTOR3 u, v;
    };
    // Each vector has unit length, which the formula for w below relies on. Besides ordinary
    // angles there is one turn of 135 degrees and one pair of equal vectors, where w is 1.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {kHalfRoot2, 0, kHalfRoot2}},
        {{0, 1, 0}, {0.6f, 0, 0.8f}},
        {{0, 0, 1}, {0, 0, 1}},
        {{0.48f, 0.6f, 0.64f}, {-0.6f, 0.8f, 0}},
    };
    for (const Case& c : cases) {
        Quaternion q;
        quaternionFromArc(&q, c.u, c.v);
        // w is the cosine of half the angle, written through the cosine of the whole. For the
        // second row the dot product is -0.7071, so w is sqrt(0.1464) = 0.38.
        EXPECT_NEAR(q.w, std::sqrt((1 + vec3Dot(c.u, c.v)) / 2), kTolerance);
        EXPECT_TRUE(vectorNear(rotated(q, c.u), c.v)) << vec3ToString(c.u) << " to " << vec3ToString(c.v);
    }
    Quaternion q;
    EXPECT_TRUE(nearQuaternion(*quaternionFromArc(&q, {1, 0, 0}, {0, 1, 0}), {kHalfRoot2, 0, 0, kHalfRoot2}));
    // Opposite vectors: a half turn (w 0) about a unit axis at right angles
    // to them, which still takes u onto v; never a division by zero.
    const D3DXVECTOR3 slanted(0.48f, 0.6f, 0.64f);
    // Opposite vectors have a null cross product, so the axis must be found another way. Crossing
    // u with one fixed direction would fail for a u along it, hence tries along x, y and z as well
    // as a slanted one.
    for (const D3DXVECTOR3& u : {D3DXVECTOR3(1, 0, 0), D3DXVECTOR3(-1, 0, 0), D3DXVECTOR3(0, 1, 0),
                                 D3DXVECTOR3(0, 0, -1), slanted}) {
        SCOPED_TRACE(vec3ToString(u));
        quaternionFromArc(&q, u, -u);
        EXPECT_NEAR(q.w, 0, kTolerance);
        const D3DXVECTOR3 axis(q.x, q.y, q.z);
        EXPECT_NEAR(vec3Dot(axis, axis), 1, kTolerance);
        EXPECT_NEAR(vec3Dot(axis, u), 0, kTolerance);
        EXPECT_TRUE(vectorNear(rotated(q, u), -u));
    }
}

TEST(Quaternion, Lerp) {
    const Quaternion identity = {1, 0, 0, 0};
    const Quaternion quarter = axisAngle(D3DX_PI / 2, {0, 0, 1});
    Quaternion r;
    // The midpoint is (0.854; 0, 0, 0.354) with length 0.924. Dividing gives (0.924; 0, 0, 0.383),
    // the cosine and sine of 22.5 degrees, which is a turn of 45.
    quaternionLerp(&r, identity, quarter, 0.5f);
    // Halfway along the chord, made unit: the eighth turn.
    EXPECT_TRUE(nearQuaternion(r, axisAngle(D3DX_PI / 4, {0, 0, 1})));
    EXPECT_TRUE(nearQuaternion(*quaternionLerp(&r, identity, quarter, 0.0f), identity));
    // Opposite quaternions cancel out halfway: the identity, not a division by zero.
    EXPECT_TRUE(nearQuaternion(*quaternionLerp(&r, identity, {-1, 0, 0, 0}, 0.5f), identity));
    // Shows that this blend does not flip the sign of its second input, as slerp does: with a flip
    // the result would be quarter and not the identity.
    EXPECT_TRUE(nearQuaternion(*quaternionLerp(&r, quarter, {-quarter.w, 0, 0, -quarter.z}, 0.5f), identity));
}

TEST(Quaternion, Slerp) {
    const Quaternion identity = {1, 0, 0, 0};
    const Quaternion quarter = axisAngle(D3DX_PI / 2, {0, 0, 1});
    Quaternion r;
    // Cosine 0.71: along the arc.
    EXPECT_TRUE(nearQuaternion(*quaternionSlerp(&r, identity, quarter, 0.5f), axisAngle(D3DX_PI / 4, {0, 0, 1})));
    // This fraction tells the arc from the chord. At 0.5 a normalised linear blend gives the same
    // answer, but at 0.25 it would turn by about 21.6 degrees, not 22.5.
    EXPECT_TRUE(nearQuaternion(*quaternionSlerp(&r, identity, quarter, 0.25f), axisAngle(D3DX_PI / 8, {0, 0, 1})));
    EXPECT_TRUE(nearQuaternion(*quaternionSlerp(&r, identity, quarter, 1.0f), quarter));

    // Cosine 0.96: the normalised linear blend.
    const Quaternion close = {0.96f, 0.28f, 0, 0};
    // w is 0.7 * 1 + 0.3 * 0.96 = 0.988 and x is 0.084, both then divided by the length of 0.9916.
    const float w = 1 - 0.3f * 0.04f, x = 0.3f * 0.28f, length = std::sqrt(w * w + x * x);
    EXPECT_TRUE(nearQuaternion(*quaternionSlerp(&r, identity, close, 0.3f), {w / length, x / length, 0, 0}));
    Quaternion lerped;
    quaternionLerp(&lerped, identity, close, 0.3f);
    EXPECT_TRUE(nearQuaternion(r, lerped));

    // -quarter is the same rotation: the blend takes the short way to it.
    const Quaternion negated = {-quarter.w, -quarter.x, -quarter.y, -quarter.z};
    EXPECT_TRUE(nearQuaternion(*quaternionSlerp(&r, identity, negated, 0.5f), axisAngle(D3DX_PI / 4, {0, 0, 1})));
    // Even at the full fraction the result is quarter and not the negated input, since the
    // target's sign is flipped when the cosine is negative.
    EXPECT_TRUE(nearQuaternion(*quaternionSlerp(&r, identity, negated, 1.0f), quarter));

    // Three quarters of a turn apart the short way is a quarter turn back.
    const Quaternion threeQuarters = axisAngle(3 * D3DX_PI / 2, {0, 0, 1});
    // The target is (-0.7071; 0, 0, 0.7071), whose cosine with the identity is negative. Flipped,
    // it is (0.7071; 0, 0, -0.7071), a quarter turn back, and half of that is -45 degrees.
    EXPECT_TRUE(nearQuaternion(*quaternionSlerp(&r, identity, threeQuarters, 0.5f),
                               axisAngle(-D3DX_PI / 4, {0, 0, 1})));
}
