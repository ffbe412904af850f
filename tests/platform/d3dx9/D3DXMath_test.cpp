/*
 * Checks the D3DX matrix, vector, quaternion, plane and colour functions against numbers worked
 * out by hand and against one another. Points are row vectors with the matrix on their right, so
 * in a product the left matrix acts first, and rotations are left-handed; many of the expected
 * values rest on these two conventions. The small helpers return results by value, which lets a
 * call sit inside an expectation. Values that pass through trigonometry or division are mostly
 * compared within a tolerance by the shared matchers, while whole numbers and failure results are
 * compared with EXPECT_EQ. The tests share no state, so their order does not matter.
 */
#include "tests/support/MathsMatchers.h"

#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// q and -q are the same rotation.
::testing::AssertionResult sameRotation(const D3DXQUATERNION& a, const D3DXQUATERNION& b) {
    // For unit quaternions the dot product is the cosine of half the angle between the two
    // rotations, so equal rotations give 1 or -1 and fabs folds both to 1. Both arguments must
    // have unit length: (1, 2, 3, 4) against itself gives 30 and would be reported as different.
    const float dot = std::fabs(D3DXQuaternionDot(&a, &b));
    if (!within(dot, 1.0f, kTolerance))
        return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w
                                             << ") and (" << b.x << ", " << b.y << ", " << b.z << ", "
                                             << b.w << ") differ";
    return ::testing::AssertionSuccess();
}

// Multiplies (v, 1) by m and divides by the resulting w, so it serves projections as well as
// rotations and moves. The result comes back by value, so calls can be nested in vectorNear.
D3DXVECTOR3 transformCoord(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &v, &m);
    return out;
}

// The D3DX call returns the pointer it was given, and the dereference copies the matrix out before
// the local m goes away. The axis need not have unit length.
D3DXMATRIX rotationAxis(const D3DXVECTOR3& axis, float angle) {
    D3DXMATRIX m;
    return *D3DXMatrixRotationAxis(&m, &axis, angle);
}

D3DXMATRIX identity() {
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

}  // namespace

TEST(D3DXMatrix, MultiplyAppliesTheLeftMatrixFirst) {
    D3DXMATRIX t, s, ts, st;
    D3DXMatrixTranslation(&t, 1, 0, 0);
    D3DXMatrixScaling(&s, 2, 2, 2);
    D3DXMatrixMultiply(&ts, &t, &s);
    D3DXMatrixMultiply(&st, &s, &t);
    const D3DXVECTOR3 origin(0, 0, 0);
    // The origin is moved to 1 and then doubled to 2 under ts. Under st it is doubled first, which
    // leaves it at 0, and then moved to 1.
    EXPECT_TRUE(vectorNear(transformCoord(origin, ts), {2, 0, 0}));
    EXPECT_TRUE(vectorNear(transformCoord(origin, st), {1, 0, 0}));
    EXPECT_TRUE(matrixNear(t * s, ts));

    // The output may be an input.
    D3DXMATRIX a = t;
    D3DXMatrixMultiply(&a, &a, &s);
    EXPECT_TRUE(matrixNear(a, ts));
    a = s;
    // The output was the left operand above and is the right operand here. Both need checking,
    // because a product written straight into its output would overwrite elements of either
    // operand that later sums still read.
    D3DXMatrixMultiply(&a, &t, &a);
    EXPECT_TRUE(matrixNear(a, ts));
    D3DXMATRIX b = t;
    b *= s;
    EXPECT_TRUE(matrixNear(b, ts));
}

TEST(D3DXMatrix, ConstructorsOperatorsAndTranspose) {
    // The elements count up row by row, so the one at row r, column c is 4r + c + 1: m(3, 0) is
    // 13. The _24 style of name counts from 1, so it is row 1, column 3 in the other style, which
    // is 8.
    const D3DXMATRIX m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(m(0, 1), 2.0f);
    EXPECT_EQ(m(3, 0), 13.0f);
    EXPECT_EQ(m._24, 8.0f);
    EXPECT_EQ(D3DXMATRIX(static_cast<const float*>(m)), m);
    // Small whole numbers are exact in float, so sums and multiples can be compared without a
    // tolerance.
    EXPECT_EQ(m + m, m * 2.0f);
    EXPECT_EQ(m - m, m * 0.0f);
    EXPECT_EQ(-m, m * -1.0f);
    EXPECT_NE(m, identity());
    D3DXMATRIX t;
    D3DXMatrixTranspose(&t, &m);
    EXPECT_EQ(t(1, 0), 2.0f);
    EXPECT_EQ(t(0, 3), 13.0f);
    // Transposing in place has to swap pairs; copying elements one way would lose half of them.
    // The second transpose must bring m back.
    D3DXMatrixTranspose(&t, &t);
    EXPECT_EQ(t, m);
    D3DXMATRIX p;
    // Both inputs are the same matrix. The first element is 1x1 + 2x5 + 3x9 + 4x13 = 90.
    D3DXMatrixMultiply(&p, &m, &m);
    // Row 0 of m x m: (1, 2, 3, 4) against each column of m.
    EXPECT_TRUE(matrixNear(p, D3DXMATRIX(90, 100, 110, 120, 202, 228, 254, 280, 314, 356, 398, 440,
                                         426, 484, 542, 600)));
}

TEST(D3DXMatrix, InverseAndDeterminant) {
    struct Case {
        D3DXMATRIX m;
        float determinant;
        D3DXMATRIX inverse;
    };
    // For the scale and move, the determinant is 2 x 4 x 8 = 64, and the last row of the inverse
    // is the move negated and then scaled back: -1 x 0.5, -2 x 0.25, -3 x 0.125. For the
    // projective matrix the lower block [2 1; -2 0] has determinant 2 and inverse [0 -0.5; 1 1],
    // so the inverse must not assume a last column of (0, 0, 0, 1).
    const std::vector<Case> cases = {
        {identity(), 1.0f, identity()},
        // Scale 2, 4, 8 then move by (1, 2, 3).
        {D3DXMATRIX(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1), 64.0f,
         D3DXMATRIX(0.5f, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.125f, 0, -0.5f, -0.5f, -0.375f, 1)},
        // A 2 x 2 block [1 2; 3 4] has determinant -2 and inverse [-2 1; 1.5 -0.5].
        {D3DXMATRIX(1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), -2.0f,
         D3DXMATRIX(-2, 1, 0, 0, 1.5f, -0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        // Dense and unsymmetric, so every cofactor counts (worked out in fractions).
        {D3DXMATRIX(2, 1, 0, 1, 1, 3, 1, 2, 0, 1, 4, 1, 3, 0, 1, 5), 76.0f,
         D3DXMATRIX(27 / 38.f, -5 / 19.f, 3 / 38.f, -1 / 19.f, 1 / 38.f, 13 / 38.f, -1 / 19.f, -5 / 38.f,
                    2 / 19.f, -5 / 38.f, 11 / 38.f, -1 / 38.f, -17 / 38.f, 7 / 38.f, -2 / 19.f, 9 / 38.f)},
        // A projective matrix: the perspective of near 1, far 2 (q = 2).
        {D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 0, -2, 0), 2.0f,
         D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, -0.5f, 0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        D3DXMATRIX inverse;
        float determinant = 0.0f;
        // Success is reported by returning the output pointer, failure by null. The assertion ends
        // the test on failure, since the checks below would otherwise read a matrix that was not
        // filled in.
        ASSERT_EQ(D3DXMatrixInverse(&inverse, &determinant, &c.m), &inverse);
        EXPECT_FLOAT_EQ(determinant, c.determinant);
        EXPECT_TRUE(matrixNear(inverse, c.inverse));
        // Multiplying back to the identity does not depend on the inverse written in the table, so
        // a slip in either the table or the function shows up.
        EXPECT_TRUE(matrixNear(c.m * inverse, identity()));
    }

    // A general matrix, inverted in place, without asking for the determinant.
    D3DXMATRIX r, t, m;
    const D3DXVECTOR3 axis(1, 2, 3);
    D3DXMatrixRotationAxis(&r, &axis, 0.7f);
    D3DXMatrixTranslation(&t, 5, -6, 7);
    m = r * t;
    D3DXMATRIX inverse = m;
    ASSERT_NE(D3DXMatrixInverse(&inverse, nullptr, &inverse), nullptr);
    // The call worked on a copy, so m still holds the original and the product tests the inverse
    // made in place.
    EXPECT_TRUE(matrixNear(inverse * m, identity()));
}

TEST(D3DXMatrix, InverseOfASingularMatrixFailsAndLeavesTheOutput) {
    // Row 2 equals row 0 plus row 1.
    const D3DXMATRIX singular(1, 2, 3, 0, 4, 5, 6, 0, 5, 7, 9, 0, 0, 0, 0, 1);
    // Both outputs start with values the call could not leave by accident: the matrix must still
    // be the identity afterwards, while the determinant must change from 5 to 0. Expanding along
    // the first row gives 1 x 3 - 2 x 6 + 3 x 3 = 0, exact in float.
    D3DXMATRIX out = identity();
    float determinant = 5.0f;
    EXPECT_EQ(D3DXMatrixInverse(&out, &determinant, &singular), nullptr);
    EXPECT_EQ(determinant, 0.0f);
    EXPECT_EQ(out, identity());
    const D3DXMATRIX zero(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // A null determinant pointer is accepted on the failing path too.
    EXPECT_EQ(D3DXMatrixInverse(&out, nullptr, &zero), nullptr);
}

TEST(D3DXMatrix, RotationsAreLeftHanded) {
    struct Case {
        const char* name;
        D3DXMATRIX m;
        D3DXVECTOR3 in, out;
    };
    const float quarter = D3DX_PI / 2;
    // One scratch matrix serves the whole table. Each initialiser copies the matrix out through
    // the returned pointer before the next entry is evaluated, as a braced list is evaluated from
    // left to right.
    D3DXMATRIX m;
    // A positive quarter turn takes y to z about x, z to x about y, and x to y about z, which is
    // why x goes to -z in the "y" and "yaw" rows. The axis (0, 0, 5) must turn exactly like a unit
    // z axis, so its length has to drop out.
    const std::vector<Case> cases = {
        {"x", *D3DXMatrixRotationX(&m, quarter), {0, 1, 0}, {0, 0, 1}},
        {"y", *D3DXMatrixRotationY(&m, quarter), {1, 0, 0}, {0, 0, -1}},
        {"z", *D3DXMatrixRotationZ(&m, quarter), {1, 0, 0}, {0, 1, 0}},
        {"axis z", rotationAxis({0, 0, 5}, quarter), {1, 0, 0}, {0, 1, 0}},
        {"yaw", *D3DXMatrixRotationYawPitchRoll(&m, quarter, 0, 0), {1, 0, 0}, {0, 0, -1}},
        {"pitch", *D3DXMatrixRotationYawPitchRoll(&m, 0, quarter, 0), {0, 1, 0}, {0, 0, 1}},
        {"roll", *D3DXMatrixRotationYawPitchRoll(&m, 0, 0, quarter), {1, 0, 0}, {0, 1, 0}},
        // Roll first (x to y), then pitch (y to z), then yaw (z to x).
        {"roll pitch yaw", *D3DXMatrixRotationYawPitchRoll(&m, quarter, quarter, quarter), {1, 0, 0},
         {1, 0, 0}},
        // A third of a turn about (1, 1, 1) cycles the axes.
        {"axis diagonal", rotationAxis({1, 1, 1}, 2 * D3DX_PI / 3),
         {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(vectorNear(transformCoord(c.in, c.m), c.out)) << c.name;
}

TEST(D3DXMatrix, LookAtLH) {
    // From +x toward the origin: forward is -x, right is +z, up stays +y.
    D3DXMATRIX view;
    const D3DXVECTOR3 eye(10, 0, 0), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    // The columns hold right, up and forward, and the last row holds minus the eye's dot product
    // with each. With forward (-1, 0, 0) and the eye at x = 10, that gives 10 in the forward
    // column.
    EXPECT_TRUE(matrixNear(view, D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 10, 1)));
    // The point is 5 to the right of the line of sight and 10 in front of the eye.
    EXPECT_TRUE(vectorNear(transformCoord({0, 0, 5}, view), {5, 0, 10}));
    EXPECT_TRUE(vectorNear(transformCoord(eye, view), {0, 0, 0}));

    // An up vector that is not perpendicular to the view direction is made so.
    const D3DXVECTOR3 eye2(0, 0, -10), slantedUp(0, 1, 1);
    D3DXMatrixLookAtLH(&view, &eye2, &at, &slantedUp);
    // The result is the one an up vector of (0, 1, 0) would give: right is up cross forward = (1,
    // 0, 0), and the true up is then forward cross right.
    EXPECT_TRUE(matrixNear(view, D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 10, 1)));
}

TEST(D3DXMatrix, Projections) {
    // 90 degrees vertically, twice as wide as high, depth 1 to 101.
    D3DXMATRIX p;
    D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 2, 2.0f, 1.0f, 101.0f);
    // The y scale is cot(45 degrees) = 1 and the x scale is that divided by the aspect, 0.5. Depth
    // uses q = 101 / (101 - 1) = 1.01 and -near x q = -1.01, and the 1 in the last column copies z
    // into w for the divide.
    EXPECT_TRUE(matrixNear(p, D3DXMATRIX(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0)));
    // These are opposite corners of the view volume. At z = 1 depth is 1.01 - 1.01 = 0; at z = 101
    // it is (102.01 - 1.01) / 101 = 1, and x is -202 x 0.5 / 101 = -1.
    EXPECT_TRUE(vectorNear(transformCoord({2, 1, 1}, p), {1, 1, 0}));
    EXPECT_TRUE(vectorNear(transformCoord({-202, -101, 101}, p), {-1, -1, 1}));

    D3DXMatrixOrthoLH(&p, 1024, 566, 1, 1001);
    // The volume is centred on the axis, so half the width, 512, lands on 1 and half the height
    // below, -283, lands on -1.
    EXPECT_TRUE(vectorNear(transformCoord({512, -283, 1}, p), {1, -1, 0}));
    EXPECT_TRUE(vectorNear(transformCoord({0, 0, 1001}, p), {0, 0, 1}));

    // Bottom is 768 and top is 0, so y grows downward as on a screen: (0, 0) maps to the upper
    // left corner (-1, 1). Swapping the two would turn the picture over.
    D3DXMatrixOrthoOffCenterLH(&p, 0, 1024, 768, 0, 0, 1);
    EXPECT_TRUE(vectorNear(transformCoord({0, 0, 0}, p), {-1, 1, 0}));
    EXPECT_TRUE(vectorNear(transformCoord({1024, 768, 1}, p), {1, -1, 1}));
    EXPECT_TRUE(vectorNear(transformCoord({512, 384, 0.5f}, p), {0, 0, 0.5f}));
}

TEST(D3DXVector, TransformsOfPointsAndDirections) {
    D3DXMATRIX r, t, m;
    D3DXMatrixRotationZ(&r, D3DX_PI / 2);
    D3DXMatrixTranslation(&t, 10, 20, 30);
    m = r * t;
    const D3DXVECTOR3 v(1, 0, 0);
    D3DXVECTOR3 out;
    // The rotation takes (1, 0, 0) to (0, 1, 0) and the move then adds (10, 20, 30).
    EXPECT_TRUE(vectorNear(*D3DXVec3TransformCoord(&out, &v, &m), {10, 21, 30}));
    // A direction is transformed with w = 0, so the translation row drops out and just the
    // rotation remains.
    EXPECT_TRUE(vectorNear(*D3DXVec3TransformNormal(&out, &v, &m), {0, 1, 0}));
    D3DXVECTOR4 h;
    // This variant takes w = 1 for the input but returns w instead of dividing by it.
    D3DXVec3Transform(&h, &v, &m);
    EXPECT_TRUE(vectorNear({h.x, h.y, h.z}, {10, 21, 30}));
    EXPECT_FLOAT_EQ(h.w, 1.0f);

    // Here the caller supplies w. With 0 the vector behaves as a direction, and w stays 0.
    const D3DXVECTOR4 v4(1, 0, 0, 0);
    D3DXVec4Transform(&h, &v4, &m);
    EXPECT_TRUE(vectorNear({h.x, h.y, h.z}, {0, 1, 0}));
    EXPECT_FLOAT_EQ(h.w, 0.0f);

    const D3DXVECTOR2 v2(1, 0);
    D3DXVECTOR2 out2;
    // The two-component version treats the point as (x, y, 0, 1), so it must agree with x and y of
    // the results above.
    D3DXVec2TransformCoord(&out2, &v2, &m);
    EXPECT_NEAR(out2.x, 10.0f, kTolerance);
    EXPECT_NEAR(out2.y, 21.0f, kTolerance);
    D3DXVec2TransformNormal(&out2, &v2, &m);
    EXPECT_NEAR(out2.x, 0.0f, kTolerance);
    EXPECT_NEAR(out2.y, 1.0f, kTolerance);

    // A projective matrix divides by w.
    D3DXMATRIX p;
    D3DXMatrixPerspectiveFovLH(&p, D3DX_PI / 2, 1.0f, 1.0f, 2.0f);
    const D3DXVECTOR3 far(2, 2, 2);
    // With near 1 and far 2, q is 2. The point gets w = 2 and depth 2 x 2 - 2 = 2, so the divide
    // yields 1 in x, y and z.
    EXPECT_TRUE(vectorNear(*D3DXVec3TransformCoord(&out, &far, &p), {1, 1, 1}));

    // In place.
    out = v;
    // The inputs must be read before the first output is stored. The new y is the old x plus 20;
    // if x had already become 10, y would come out as 30 instead of 21.
    D3DXVec3TransformCoord(&out, &out, &m);
    EXPECT_TRUE(vectorNear(out, {10, 21, 30}));
}

TEST(D3DXVector, LengthsProductsAndBlends) {
    const D3DXVECTOR3 a(3, 0, 4), b(1, 2, 3), zero(0, 0, 0);
    D3DXVECTOR3 out;
    EXPECT_FLOAT_EQ(D3DXVec3Length(&a), 5.0f);
    EXPECT_FLOAT_EQ(D3DXVec3LengthSq(&a), 25.0f);
    EXPECT_FLOAT_EQ(D3DXVec3Dot(&a, &b), 15.0f);
    EXPECT_TRUE(vectorNear(*D3DXVec3Cross(&out, &a, &b), {-8, -5, 6}));
    EXPECT_TRUE(vectorNear(*D3DXVec3Normalize(&out, &a), {0.6f, 0, 0.8f}));
    // A zero vector has no direction; the result has to be zero rather than the NaN a division by
    // its length would give.
    EXPECT_TRUE(vectorNear(*D3DXVec3Normalize(&out, &zero), {0, 0, 0}));
    // The blend is a + s(b - a): for x, 3 + 0.25 x (1 - 3) = 2.5.
    EXPECT_TRUE(vectorNear(*D3DXVec3Lerp(&out, &a, &b, 0.25f), {2.5f, 0.5f, 3.75f}));
    // Maximum and minimum are taken component by component, so the result can mix both inputs and
    // equal neither.
    EXPECT_TRUE(vectorNear(*D3DXVec3Maximize(&out, &a, &b), {3, 2, 4}));
    EXPECT_TRUE(vectorNear(*D3DXVec3Minimize(&out, &a, &b), {1, 0, 3}));
    // This covers the scalar on either side of the vector. The sum is a - 1.5b, so x is 3 - 1.5 =
    // 1.5.
    EXPECT_TRUE(vectorNear(a - b * 2.0f + 0.5f * b, {1.5f, -3, -0.5f}));

    const D3DXVECTOR2 a2(3, 4), b2(1, -1);
    D3DXVECTOR2 out2;
    EXPECT_FLOAT_EQ(D3DXVec2Length(&a2), 5.0f);
    EXPECT_FLOAT_EQ(D3DXVec2Dot(&a2, &b2), -1.0f);
    EXPECT_EQ(*D3DXVec2Normalize(&out2, &a2), D3DXVECTOR2(0.6f, 0.8f));
    EXPECT_EQ(*D3DXVec2Lerp(&out2, &a2, &b2, 0.5f), D3DXVECTOR2(2, 1.5f));
    EXPECT_EQ(*D3DXVec2Maximize(&out2, &a2, &b2), D3DXVECTOR2(3, 4));
    EXPECT_EQ(*D3DXVec2Minimize(&out2, &a2, &b2), D3DXVECTOR2(1, -1));

    const D3DXVECTOR4 a4(1, 1, 1, 1), b4(0, 2, 0, -2);
    D3DXVECTOR4 out4;
    // The fourth component counts like the others: four ones have length 2, not the square root of
    // 3.
    EXPECT_FLOAT_EQ(D3DXVec4Length(&a4), 2.0f);
    EXPECT_FLOAT_EQ(D3DXVec4Dot(&a4, &b4), 0.0f);
    EXPECT_EQ(*D3DXVec4Normalize(&out4, &a4), D3DXVECTOR4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(*D3DXVec4Lerp(&out4, &a4, &b4, 0.5f), D3DXVECTOR4(0.5f, 1.5f, 0.5f, -0.5f));
    EXPECT_EQ(*D3DXVec4Maximize(&out4, &a4, &b4), D3DXVECTOR4(1, 2, 1, 1));
    EXPECT_EQ(*D3DXVec4Minimize(&out4, &a4, &b4), D3DXVECTOR4(0, 1, 0, -2));
}

TEST(D3DXVector, HermiteCurve) {
    const D3DXVECTOR3 p1(0, 0, 0), t1(4, 0, 0), p2(10, 0, 0), t2(0, 8, 0);
    D3DXVECTOR3 out;
    // At either end the tangents have weight zero, so the curve passes exactly through the two
    // points whatever t1 and t2 are.
    EXPECT_TRUE(vectorNear(*D3DXVec3Hermite(&out, &p1, &t1, &p2, &t2, 0.0f), p1));
    EXPECT_TRUE(vectorNear(*D3DXVec3Hermite(&out, &p1, &t1, &p2, &t2, 1.0f), p2));
    // At s = 1/2 the weights are 1/2, 1/8, 1/2, -1/8.
    EXPECT_TRUE(vectorNear(*D3DXVec3Hermite(&out, &p1, &t1, &p2, &t2, 0.5f), {5.5f, -1, 0}));
}

TEST(D3DXQuaternion, MatchesTheMatrixRotations) {
    const D3DXVECTOR3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {-2, 0.5f, 1}};
    // The trace of the 3 x 3 part is 1 + 2 cos(angle): about -0.98 at 3.0, but still 0.17 at -2.0.
    // The list thus reaches both signs, besides no turn and almost a half turn.
    const float angles[] = {0.0f, 0.3f, 1.5f, 3.0f, 3.1415f, -2.0f};
    for (const D3DXVECTOR3& axis : axes)
        for (float angle : angles) {
            D3DXQUATERNION q, back;
            D3DXMATRIX fromQ;
            D3DXQuaternionRotationAxis(&q, &axis, angle);
            // Some axes are not unit vectors, yet the quaternion must be, or the matrix built from
            // it would not be a pure rotation.
            EXPECT_NEAR(D3DXQuaternionLength(&q), 1.0f, kTolerance);
            D3DXMatrixRotationQuaternion(&fromQ, &q);
            EXPECT_TRUE(matrixNear(fromQ, rotationAxis(axis, angle))) << angle;
            // Angles near a half turn take the branches where the trace is negative.
            D3DXQuaternionRotationMatrix(&back, &fromQ);
            EXPECT_TRUE(sameRotation(back, q)) << angle;
        }

    D3DXQUATERNION q;
    D3DXMATRIX m, fromQ;
    D3DXQuaternionRotationYawPitchRoll(&q, 0.4f, -1.1f, 2.5f);
    D3DXMatrixRotationYawPitchRoll(&m, 0.4f, -1.1f, 2.5f);
    D3DXMatrixRotationQuaternion(&fromQ, &q);
    EXPECT_TRUE(matrixNear(fromQ, m));
    D3DXMATRIX rz, rx, ry;
    D3DXMatrixRotationZ(&rz, 2.5f);
    D3DXMatrixRotationX(&rx, -1.1f);
    D3DXMatrixRotationY(&ry, 0.4f);
    // The arguments are given as yaw, pitch, roll but applied in the opposite order: roll about z,
    // then pitch about x, then yaw about y.
    EXPECT_TRUE(matrixNear(m, rz * rx * ry));
}

TEST(D3DXQuaternion, MultiplyRotatesByTheFirstThenTheSecond) {
    D3DXQUATERNION q1, q2, product;
    const D3DXVECTOR3 x(1, 0, 0), y(0, 1, 0);
    D3DXQuaternionRotationAxis(&q1, &x, D3DX_PI / 2);
    D3DXQuaternionRotationAxis(&q2, &y, D3DX_PI / 2);
    D3DXQuaternionMultiply(&product, &q1, &q2);
    D3DXMATRIX m1, m2, m;
    D3DXMatrixRotationQuaternion(&m1, &q1);
    D3DXMatrixRotationQuaternion(&m2, &q2);
    D3DXMatrixRotationQuaternion(&m, &product);
    // The quaternion product must compose in the same order as the matrix product, so that code
    // can switch between the two forms without swapping operands.
    EXPECT_TRUE(matrixNear(m, m1 * m2));
    // (0, 1, 0) turns to (0, 0, 1) about x, then to (1, 0, 0) about y.
    EXPECT_TRUE(vectorNear(transformCoord(y, m), {1, 0, 0}));
    // Hamilton's q2 q1 written out: half angles c = s = sqrt(1/2).
    EXPECT_TRUE(sameRotation(product, D3DXQUATERNION(0.5f, 0.5f, -0.5f, 0.5f)));
    EXPECT_TRUE(sameRotation(q1 * q2, product));
    // This changes q1, so it has to come after the checks that still read it.
    q1 *= q2;
    EXPECT_TRUE(sameRotation(q1, product));
}

TEST(D3DXQuaternion, InverseConjugateNormalize) {
    const D3DXQUATERNION q(1, 2, 3, 4);
    D3DXQUATERNION out, product, identity;
    D3DXQuaternionIdentity(&identity);
    EXPECT_EQ(*D3DXQuaternionConjugate(&out, &q), D3DXQUATERNION(-1, -2, -3, 4));
    D3DXQuaternionInverse(&out, &q);
    // The inverse is the conjugate divided by the squared length, 1 + 4 + 9 + 16 = 30. For a
    // quaternion that is not of unit length the conjugate alone would give a product of w = 30.
    D3DXQuaternionMultiply(&product, &q, &out);
    EXPECT_NEAR(product.x, 0.0f, kTolerance);
    EXPECT_NEAR(product.y, 0.0f, kTolerance);
    EXPECT_NEAR(product.z, 0.0f, kTolerance);
    EXPECT_NEAR(product.w, 1.0f, kTolerance);
    D3DXQuaternionNormalize(&out, &q);
    EXPECT_NEAR(D3DXQuaternionLength(&out), 1.0f, kTolerance);
    EXPECT_NEAR(out.w, 4.0f / std::sqrt(30.0f), kTolerance);
    const D3DXQUATERNION zero(0, 0, 0, 0);
    // Neither function may divide by the zero length; both answer zero.
    EXPECT_EQ(*D3DXQuaternionNormalize(&out, &zero), zero);
    EXPECT_EQ(*D3DXQuaternionInverse(&out, &zero), zero);
}

TEST(D3DXQuaternion, SlerpFollowsTheShorterArc) {
    D3DXQUATERNION identity, quarter, eighth, out;
    const D3DXVECTOR3 z(0, 0, 1);
    D3DXQuaternionIdentity(&identity);
    D3DXQuaternionRotationAxis(&quarter, &z, D3DX_PI / 2);
    D3DXQuaternionRotationAxis(&eighth, &z, D3DX_PI / 4);
    // Halfway along a 90 degree turn is 45 degrees. The blend is written to out, which the next
    // check reads for its length.
    EXPECT_TRUE(sameRotation(*D3DXQuaternionSlerp(&out, &identity, &quarter, 0.5f), eighth));
    EXPECT_NEAR(D3DXQuaternionLength(&out), 1.0f, kTolerance);
    EXPECT_TRUE(sameRotation(*D3DXQuaternionSlerp(&out, &identity, &quarter, 0.0f), identity));
    EXPECT_TRUE(sameRotation(*D3DXQuaternionSlerp(&out, &identity, &quarter, 1.0f), quarter));
    // -quarter is the same rotation: the blend must not go the long way round.
    const D3DXQUATERNION negated = -quarter;
    // The dot product with the identity is about -0.71 here. Without negating one end, the blend
    // would pass through a rotation far from the 45 degree one.
    EXPECT_TRUE(sameRotation(*D3DXQuaternionSlerp(&out, &identity, &negated, 0.5f), eighth));
    // Equal inputs give the input.
    EXPECT_TRUE(sameRotation(*D3DXQuaternionSlerp(&out, &quarter, &quarter, 0.3f), quarter));
}

TEST(D3DXPlane, ConstructionDistancesAndIntersections) {
    D3DXPLANE p;
    const D3DXVECTOR3 p1(0, 2, 0), p2(0, 2, 1), p3(1, 2, 0);
    // The normal is (p2 - p1) x (p3 - p1) = (0, 0, 1) x (1, 0, 0) = (0, 1, 0), and d is minus its
    // dot product with p1, -2. Swapping two points would turn the plane round.
    D3DXPlaneFromPoints(&p, &p1, &p2, &p3);
    EXPECT_EQ(p, D3DXPLANE(0, 1, 0, -2));
    const D3DXVECTOR3 point(5, 7, 1), normal(0, 3, 0);
    // The point lies 5 above the plane y = 2: 7 - 2. The normal variant leaves d out and gives 7,
    // as does the four-component dot product with w = 0.
    EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&p, &point), 5.0f);
    EXPECT_FLOAT_EQ(D3DXPlaneDotNormal(&p, &point), 7.0f);
    const D3DXVECTOR4 h(5, 7, 1, 0);
    EXPECT_FLOAT_EQ(D3DXPlaneDot(&p, &h), 7.0f);
    // The normal is used as given, without scaling to unit length, so d is -(3 x 7) = -21.
    EXPECT_EQ(*D3DXPlaneFromPointNormal(&p, &point, &normal), D3DXPLANE(0, 3, 0, -21));

    const D3DXPLANE unnormalised(0, 3, 4, 10);
    // The normal (0, 3, 4) has length 5, and d is divided by it as well; otherwise the plane would
    // move.
    EXPECT_EQ(*D3DXPlaneNormalize(&p, &unnormalised), D3DXPLANE(0, 0.6f, 0.8f, 2));

    const D3DXPLANE y2(0, 1, 0, -2);
    const D3DXVECTOR3 a(0, 0, 0), b(0, 4, 4), c(1, 0, 0);
    D3DXVECTOR3 hit(9, 9, 9);
    ASSERT_EQ(D3DXPlaneIntersectLine(&hit, &y2, &a, &b), &hit);
    EXPECT_TRUE(vectorNear(hit, {0, 2, 2}));
    hit = D3DXVECTOR3(9, 9, 9);
    // The line from a to c runs parallel to the plane. The call must answer null and leave the 9s
    // alone.
    EXPECT_EQ(D3DXPlaneIntersectLine(&hit, &y2, &a, &c), nullptr);
    EXPECT_EQ(hit, D3DXVECTOR3(9, 9, 9));
}

TEST(D3DXPlane, TransformByTheInverseTranspose) {
    // Move the points up by 5: the plane y = 0 becomes y = 5.
    D3DXMATRIX t, inverse, inverseTranspose;
    D3DXMatrixTranslation(&t, 0, 5, 0);
    D3DXMatrixInverse(&inverse, nullptr, &t);
    // D3DXPlaneTransform multiplies the plane as a row vector, so planes need the inverse
    // transpose of the matrix that moves the points. The inverse holds -5 in its last row;
    // transposed, it sits in the last column of the y row and becomes d.
    D3DXMatrixTranspose(&inverseTranspose, &inverse);
    const D3DXPLANE ground(0, 1, 0, 0);
    D3DXPLANE moved;
    EXPECT_EQ(*D3DXPlaneTransform(&moved, &ground, &inverseTranspose), D3DXPLANE(0, 1, 0, -5));
}

TEST(D3DXPlane, ReflectMirrorsPointsInTheNormalisedPlane) {
    // 3y + 4z + 10 = 0, not normalised: n = (0, 0.6, 0.8), d = 2.
    const D3DXPLANE plane(0, 3, 4, 10);
    D3DXMATRIX m;
    ASSERT_EQ(D3DXMatrixReflect(&m, &plane), &m);
    // The upper part is the identity minus twice the product of the normal with itself, and the
    // last row is -2d times the normal.
    EXPECT_TRUE(matrixNear(m, D3DXMATRIX(1, 0, 0, 0,                       //
                                         0, 1 - 2 * 0.36f, -2 * 0.48f, 0,  //
                                         0, -2 * 0.48f, 1 - 2 * 0.64f, 0,  //
                                         0, -2 * 2 * 0.6f, -2 * 2 * 0.8f, 1)));
    // A point moves by twice its distance against the normal; one on the
    // plane stays.
    EXPECT_TRUE(vectorNear(transformCoord({1, 0, 0}, m), {1, -2.4f, -3.2f}));
    // This point is on the plane: 3 x 2 + 4 x (-4) + 10 = 0.
    EXPECT_TRUE(vectorNear(transformCoord({7, 2, -4}, m), {7, 2, -4}));

    const D3DXPLANE water(0, 1, 0, 0);
    D3DXMatrixReflect(&m, &water);
    EXPECT_TRUE(vectorNear(transformCoord({3, 5, -2}, m), {3, -5, -2}));
    const D3DXPLANE raised(0, 2, 0, -4);  // y = 2
    D3DXMatrixReflect(&m, &raised);
    // The mirror image of y = 5 in y = 2 is 2 x 2 - 5 = -1. The plane has a normal of length 2, so
    // this also depends on normalising.
    EXPECT_TRUE(vectorNear(transformCoord({3, 5, -2}, m), {3, -1, -2}));
}

TEST(D3DXColor, ConvertsToAndFromARGB) {
    const D3DXCOLOR c(0x80FF4000u);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_EQ(static_cast<DWORD>(c), 0x80FF4000u);
    // Out-of-range channels are clamped; in-range ones rounded.
    EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(2.0f, -1.0f, 0.5f, 1.0f)), 0xFFFF0080u);
    // The arithmetic gives (0.5, 0.5, 0.5, 1), and 0.5 x 255 = 127.5 rounds up to 0x80.
    EXPECT_EQ(static_cast<DWORD>(D3DXCOLOR(1, 1, 1, 1) * 0.5f + D3DXCOLOR(0, 0, 0, 0.5f)), 0xFF808080u);
    const D3DCOLORVALUE value = D3DXCOLOR(0.25f, 0.5f, 0.75f, 1.0f);
    EXPECT_EQ(D3DXCOLOR(value), D3DXCOLOR(0.25f, 0.5f, 0.75f, 1.0f));
}

TEST(D3DXMath, AngleConversions) {
    EXPECT_FLOAT_EQ(D3DXToRadian(180.0f), D3DX_PI);
    EXPECT_FLOAT_EQ(D3DXToDegree(D3DX_PI / 2), 90.0f);
}
