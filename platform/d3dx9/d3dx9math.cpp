// The D3DX maths functions, from their documented formulas. Every function
// reads all of its inputs before it writes its output, so the output may be
// one of the inputs.
#include "d3dx9math.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- types

D3DXMATRIX::D3DXMATRIX(const float* f) {
    // Takes sixteen floats row by row, so f must point to at least that many; _11 to _44 are
    // filled as one contiguous run.
    std::copy(f, f + 16, &_11);
}

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23,
                       float f24, float f31, float f32, float f33, float f34, float f41, float f42,
                       float f43, float f44) {
    _11 = f11; _12 = f12; _13 = f13; _14 = f14;
    _21 = f21; _22 = f22; _23 = f23; _24 = f24;
    _31 = f31; _32 = f32; _33 = f33; _34 = f34;
    _41 = f41; _42 = f42; _43 = f43; _44 = f44;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& b) {
    // The matrix is both output and left operand, which works because D3DXMatrixMultiply builds
    // its result in a local. With row vectors, the old transform applies first and b after it.
    D3DXMatrixMultiply(this, this, &b);
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator+=(const D3DXMATRIX& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] += b.m[i][j];
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator-=(const D3DXMATRIX& b) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] -= b.m[i][j];
    return *this;
}

D3DXMATRIX& D3DXMATRIX::operator*=(float s) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m[i][j] *= s;
    return *this;
}

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& b) const {
    D3DXMATRIX out;
    D3DXMatrixMultiply(&out, this, &b);
    return out;
}

// Compares exactly, with no tolerance: matrices that differ by rounding are unequal, and one that
// holds a NaN is unequal even to itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& b) const {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (m[i][j] != b.m[i][j]) return false;
    return true;
}

D3DXQUATERNION& D3DXQUATERNION::operator*=(const D3DXQUATERNION& q) {
    // As with matrices, the rotation already held applies first and q second;
    // D3DXQuaternionMultiply keeps that order.
    D3DXQuaternionMultiply(this, this, &q);
    return *this;
}

namespace {

// Clamps to 0..1 before scaling, so that an overbright channel cannot spill into its neighbours
// when the bytes are packed. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
DWORD channelByte(float c) {
    if (c >= 1.0f) return 0xff;
    if (c <= 0.0f) return 0;
    return static_cast<DWORD>(c * 255.0f + 0.5f);
}

}  // namespace

// Alpha is the top byte and blue the lowest. 0x80FF0000 becomes a = 128 / 255, about 0.502, r = 1
// and g = b = 0. The shift by 24 needs no mask because DWORD is unsigned and 32 bits wide.
D3DXCOLOR::D3DXCOLOR(DWORD argb)
    : r(static_cast<float>((argb >> 16) & 0xff) / 255.0f),
      g(static_cast<float>((argb >> 8) & 0xff) / 255.0f),
      b(static_cast<float>(argb & 0xff) / 255.0f),
      a(static_cast<float>(argb >> 24) / 255.0f) {}

D3DXCOLOR::operator DWORD() const {
    // channelByte returns at most 0xff, so the four shifted values cannot overlap. A colour made
    // from a DWORD converts back to the same DWORD.
    return (channelByte(a) << 24) | (channelByte(r) << 16) | (channelByte(g) << 8) | channelByte(b);
}

// ---------------------------------------------------------------- 2D vectors

float D3DXVec2Length(const D3DXVECTOR2* v) {
    return std::sqrt(D3DXVec2LengthSq(v));
}

// (3, 4) has length 5 and gives (0.6, 0.8). A zero vector gives zero instead of a division by
// zero, so a caller that needs a unit vector must check for that case.
D3DXVECTOR2* D3DXVec2Normalize(D3DXVECTOR2* out, const D3DXVECTOR2* v) {
    const float length = D3DXVec2Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR2(0.0f, 0.0f);
    return out;
}

// s is not clamped: 0 gives a, 1 gives b up to rounding, and values outside that range extrapolate
// along the same line.
D3DXVECTOR2* D3DXVec2Lerp(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

// Works per component, so the result can be a mix of both inputs: (1, 5) and (3, 2) give (3, 5).
D3DXVECTOR2* D3DXVec2Maximize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
    *out = D3DXVECTOR2(std::max(a->x, b->x), std::max(a->y, b->y));
    return out;
}

D3DXVECTOR2* D3DXVec2Minimize(D3DXVECTOR2* out, const D3DXVECTOR2* a, const D3DXVECTOR2* b) {
    *out = D3DXVECTOR2(std::min(a->x, b->x), std::min(a->y, b->y));
    return out;
}

D3DXVECTOR4* D3DXVec2Transform(D3DXVECTOR4* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
    // With w = 1 the translation row of the matrix takes part; with z = 0 its third row adds
    // nothing.
    const D3DXVECTOR4 p(v->x, v->y, 0.0f, 1.0f);
    return D3DXVec4Transform(out, &p, m);
}

D3DXVECTOR2* D3DXVec2TransformCoord(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
    D3DXVECTOR4 p;
    D3DXVec2Transform(&p, v, m);
    *out = D3DXVECTOR2(p.x / p.w, p.y / p.w);
    return out;
}

// Leaves out the fourth row, so a direction is rotated and scaled but not moved, and there is no
// divide by w. The result is not normalised.
D3DXVECTOR2* D3DXVec2TransformNormal(D3DXVECTOR2* out, const D3DXVECTOR2* v, const D3DXMATRIX* m) {
    *out = D3DXVECTOR2(v->x * m->_11 + v->y * m->_21, v->x * m->_12 + v->y * m->_22);
    return out;
}

// ---------------------------------------------------------------- 3D vectors

float D3DXVec3Length(const D3DXVECTOR3* v) {
    return std::sqrt(D3DXVec3LengthSq(v));
}

// The order of the operands sets the sign: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), and swapped
// they give (0, 0, -1). Parallel inputs give the zero vector.
D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    return out;
}

// Callers here rely on the zero result for a zero vector: D3DXPlaneFromPoints and
// D3DXMatrixLookAtLH pass on zeros for degenerate input instead of NaN.
D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* out, const D3DXVECTOR3* v) {
    const float length = D3DXVec3Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    return out;
}

D3DXVECTOR3* D3DXVec3Lerp(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

D3DXVECTOR3* D3DXVec3Maximize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z));
    return out;
}

D3DXVECTOR3* D3DXVec3Minimize(D3DXVECTOR3* out, const D3DXVECTOR3* a, const D3DXVECTOR3* b) {
    *out = D3DXVECTOR3(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z));
    return out;
}

// Cubic through p1 at s = 0 and p2 at s = 1, with t1 and t2 as the tangents at those ends.
D3DXVECTOR3* D3DXVec3Hermite(D3DXVECTOR3* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* t1,
                             const D3DXVECTOR3* p2, const D3DXVECTOR3* t2, float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    // h1 and h3 weigh the points and add up to 1; h2 and h4 weigh the tangents and vanish at both
    // ends. At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
    const float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h2 = s3 - 2.0f * s2 + s;
    const float h3 = -2.0f * s3 + 3.0f * s2;
    const float h4 = s3 - s2;
    *out = *p1 * h1 + *t1 * h2 + *p2 * h3 + *t2 * h4;
    return out;
}

D3DXVECTOR4* D3DXVec3Transform(D3DXVECTOR4* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // w = 1 makes v a point, so translation applies. The result keeps its w undivided, unlike
    // D3DXVec3TransformCoord.
    const D3DXVECTOR4 p(*v, 1.0f);
    return D3DXVec4Transform(out, &p, m);
}

D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    // The components are copied first, so out may be the same vector as v.
    const float x = v->x, y = v->y, z = v->z;
    // The fourth column yields the divisor. After D3DXMatrixPerspectiveFovLH it is the view depth
    // z, so a point at depth 0 has no finite result.
    const float w = x * m->_14 + y * m->_24 + z * m->_34 + m->_44;
    *out = D3DXVECTOR3((x * m->_11 + y * m->_21 + z * m->_31 + m->_41) / w,
                       (x * m->_12 + y * m->_22 + z * m->_32 + m->_42) / w,
                       (x * m->_13 + y * m->_23 + z * m->_33 + m->_43) / w);
    return out;
}

// Uses the upper 3 x 3 part alone. Under non-uniform scaling, surface normals need the inverse
// transpose of the point matrix to stay perpendicular to their surface.
D3DXVECTOR3* D3DXVec3TransformNormal(D3DXVECTOR3* out, const D3DXVECTOR3* v, const D3DXMATRIX* m) {
    const float x = v->x, y = v->y, z = v->z;
    *out = D3DXVECTOR3(x * m->_11 + y * m->_21 + z * m->_31, x * m->_12 + y * m->_22 + z * m->_32,
                       x * m->_13 + y * m->_23 + z * m->_33);
    return out;
}

// ---------------------------------------------------------------- 4D vectors

float D3DXVec4Length(const D3DXVECTOR4* v) {
    return std::sqrt(D3DXVec4LengthSq(v));
}

// Treats w as an ordinary fourth component of the length; this is not the divide by w that turns a
// homogeneous point into a 3D one.
D3DXVECTOR4* D3DXVec4Normalize(D3DXVECTOR4* out, const D3DXVECTOR4* v) {
    const float length = D3DXVec4Length(v);
    *out = length > 0.0f ? *v / length : D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    return out;
}

D3DXVECTOR4* D3DXVec4Lerp(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b, float s) {
    *out = *a + (*b - *a) * s;
    return out;
}

D3DXVECTOR4* D3DXVec4Maximize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
    *out = D3DXVECTOR4(std::max(a->x, b->x), std::max(a->y, b->y), std::max(a->z, b->z),
                       std::max(a->w, b->w));
    return out;
}

D3DXVECTOR4* D3DXVec4Minimize(D3DXVECTOR4* out, const D3DXVECTOR4* a, const D3DXVECTOR4* b) {
    *out = D3DXVECTOR4(std::min(a->x, b->x), std::min(a->y, b->y), std::min(a->z, b->z),
                       std::min(a->w, b->w));
    return out;
}

// The vector is a row multiplied from the left, so each output component is v dotted with a column
// of m. Translation therefore sits in the fourth row, and the matrix builders below follow the
// same layout.
D3DXVECTOR4* D3DXVec4Transform(D3DXVECTOR4* out, const D3DXVECTOR4* v, const D3DXMATRIX* m) {
    const float x = v->x, y = v->y, z = v->z, w = v->w;
    *out = D3DXVECTOR4(x * m->_11 + y * m->_21 + z * m->_31 + w * m->_41,
                       x * m->_12 + y * m->_22 + z * m->_32 + w * m->_42,
                       x * m->_13 + y * m->_23 + z * m->_33 + w * m->_43,
                       x * m->_14 + y * m->_24 + z * m->_34 + w * m->_44);
    return out;
}

// ---------------------------------------------------------------- matrices

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* out) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    // Built in a local because out may be a or b, whose elements are still being read. Row vectors
    // make a the first transform: a translation by 1 in x times a scaling by 2 has _41 = 2, the
    // reverse order _41 = 1.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a->m[i][0] * b->m[0][j] + a->m[i][1] * b->m[1][j] + a->m[i][2] * b->m[2][j] +
                        a->m[i][3] * b->m[3][j];
    *out = r;
    return out;
}

D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m) {
    // Writing straight into out would, when out is m, overwrite elements before their mirror
    // positions had read them.
    D3DXMATRIX r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m[i][j] = m->m[j][i];
    *out = r;
    return out;
}

// Cofactor expansion through the 2 x 2 minors of the top two rows (s) and of
// the bottom two rows (c); the determinant is their Laplace pairing.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m) {
    // This is a reference to the input, not a copy, so out must stay unwritten until r is
    // complete.
    const auto& a = m->m;
    const float s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const float s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const float s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const float s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const float s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const float s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const float c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const float c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const float c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const float c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const float c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const float c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    // Each pair joins the minors of complementary columns, so the indices add up to 5: s0 covers
    // columns 0 and 1, c5 covers 2 and 3. For a scaling by 2, 4 and 5, s0 = 8 and c5 = 5, the
    // other products are 0 and det = 40.
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Stored before the singular test, so the caller gets the zero as well when no inverse exists.
    if (determinant) *determinant = det;
    // A singular matrix returns null and leaves out unchanged. The test is exact, so a nearly
    // singular matrix passes and yields very large elements.
    if (det == 0.0f) return nullptr;
    const float k = 1.0f / det;
    // The adjugate times 1 / det. In the scaling by 2, 4 and 5 the first element is 4 * 5 / 40 =
    // 0.5, the reciprocal of 2.
    D3DXMATRIX r(( a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3) * k,
                 (-a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3) * k,
                 ( a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3) * k,
                 (-a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3) * k,
                 (-a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1) * k,
                 ( a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1) * k,
                 (-a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1) * k,
                 ( a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1) * k,
                 ( a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0) * k,
                 (-a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0) * k,
                 ( a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0) * k,
                 (-a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0) * k,
                 (-a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0) * k,
                 ( a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0) * k,
                 (-a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0) * k,
                 ( a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0) * k);
    *out = r;
    return out;
}

// The offsets go in the fourth row, where D3DXVec4Transform multiplies them by w: points with w =
// 1 move, directions with w = 0 do not.
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* out, float x, float y, float z) {
    *out = D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1);
    return out;
}

// A factor of 0 makes the matrix singular, and D3DXMatrixInverse then returns null.
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* out, float sx, float sy, float sz) {
    *out = D3DXMATRIX(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
    return out;
}

// Angles are in radians. A quarter turn takes +y to +z, as the second row (0, c, s) shows.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
    return out;
}

// A quarter turn takes +z to +x and +x to -z, which is why the minus sign sits in the first row
// here.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
    return out;
}

// A quarter turn takes +x to +y.
D3DXMATRIX* D3DXMatrixRotationZ(D3DXMATRIX* out, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    *out = D3DXMATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 n;
    // The formula below holds only for a unit axis. A zero axis stays zero and leaves just the
    // cosine on the diagonal, so the axis must have a length.
    D3DXVec3Normalize(&n, axis);
    // For the axis (0, 0, 1) the products with t leave only the third diagonal element, t + c = 1,
    // and the matrix equals that of D3DXMatrixRotationZ.
    const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
    *out = D3DXMATRIX(t * n.x * n.x + c, t * n.x * n.y + s * n.z, t * n.x * n.z - s * n.y, 0,
                      t * n.x * n.y - s * n.z, t * n.y * n.y + c, t * n.y * n.z + s * n.x, 0,
                      t * n.x * n.z + s * n.y, t * n.y * n.z - s * n.x, t * n.z * n.z + c, 0,
                      0, 0, 0, 1);
    return out;
}

// Goes through the quaternion form, so both functions share one rotation order: the result equals
// RotationZ(roll) * RotationX(pitch) * RotationY(yaw).
D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* out, float yaw, float pitch, float roll) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationYawPitchRoll(&q, yaw, pitch, roll);
    return D3DXMatrixRotationQuaternion(out, &q);
}

// Expects a unit quaternion and does not normalise it; another length would distort the result.
// For a quarter turn about z, z and w are both about 0.7071, so _11 = 1 - 2 * 0.5 = 0 and _12 = 2
// * 0.5 = 1.
D3DXMATRIX* D3DXMatrixRotationQuaternion(D3DXMATRIX* out, const D3DXQUATERNION* q) {
    const float x = q->x, y = q->y, z = q->z, w = q->w;
    *out = D3DXMATRIX(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0,
                      2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0,
                      2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0,
                      0, 0, 0, 1);
    return out;
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* out, const D3DXVECTOR3* eye, const D3DXVECTOR3* at,
                               const D3DXVECTOR3* up) {
    D3DXVECTOR3 zaxis, xaxis, yaxis;
    const D3DXVECTOR3 forward = *at - *eye;
    // The view direction comes first and is kept exactly; up only helps to find the other two axes
    // and need not be perpendicular to it. eye and at must differ.
    D3DXVec3Normalize(&zaxis, &forward);
    D3DXVec3Cross(&xaxis, up, &zaxis);
    // up and zaxis need not be perpendicular, so their cross product can be shorter than 1. If up
    // is parallel to the view direction it is zero, and xaxis and yaxis both stay zero.
    D3DXVec3Normalize(&xaxis, &xaxis);
    // Needs no normalising, as both factors are already perpendicular unit vectors.
    D3DXVec3Cross(&yaxis, &zaxis, &xaxis);
    *out = D3DXMATRIX(xaxis.x, yaxis.x, zaxis.x, 0,
                      xaxis.y, yaxis.y, zaxis.y, 0,
                      xaxis.z, yaxis.z, zaxis.z, 0,
                      -D3DXVec3Dot(&xaxis, eye), -D3DXVec3Dot(&yaxis, eye), -D3DXVec3Dot(&zaxis, eye), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* out, float fovy, float aspect, float zn, float zf) {
    // fovy is the full vertical angle in radians, hence the half; at 90 degrees ys is 1.
    const float ys = 1.0f / std::tan(fovy / 2.0f);
    const float xs = ys / aspect;
    // Maps depth zn to 0 and zf to 1 after the divide by w. With zn = 1 and zf = 101, q = 1.01:
    // depth 1 gives 1.01 - 1.01 = 0, and depth 101 gives (102.01 - 1.01) / 101 = 1. The planes
    // must differ.
    const float q = zf / (zf - zn);
    *out = D3DXMATRIX(xs, 0, 0, 0, 0, ys, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0);
    return out;
}

// x from -w/2 to w/2 and y from -h/2 to h/2 map to -1..1, and depth zn to zf maps to 0..1. w stays
// 1, so size does not shrink with distance.
D3DXMATRIX* D3DXMatrixOrthoLH(D3DXMATRIX* out, float w, float h, float zn, float zf) {
    *out = D3DXMATRIX(2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 1 / (zf - zn), 0, 0, 0, zn / (zn - zf), 1);
    return out;
}

// The bounds may be reversed to flip an axis. l = 0, r = 640, b = 480, t = 0 sends (0, 0) to (-1,
// 1) and (640, 480) to (1, -1), so y runs downwards as in pixel coordinates.
D3DXMATRIX* D3DXMatrixOrthoOffCenterLH(D3DXMATRIX* out, float l, float r, float b, float t, float zn,
                                       float zf) {
    *out = D3DXMATRIX(2 / (r - l), 0, 0, 0, 0, 2 / (t - b), 0, 0, 0, 0, 1 / (zf - zn), 0,
                      (l + r) / (l - r), (t + b) / (b - t), zn / (zn - zf), 1);
    return out;
}

D3DXMATRIX* D3DXMatrixReflect(D3DXMATRIX* out, const D3DXPLANE* plane) {
    D3DXPLANE p;
    // The reflection formula needs a unit normal; scaling d along with it keeps the plane where it
    // was.
    D3DXPlaneNormalize(&p, plane);
    const float n[4] = {p.a, p.b, p.c, p.d};
    D3DXMatrixIdentity(out);
    for (int row = 0; row < 4; ++row) {
        // Stops before the fourth column, which stays 0, 0, 0, 1 from the identity. For the plane
        // y = 2, that is (0, 1, 0, -2), _22 becomes -1 and _42 becomes 4, so y = 5 goes to -1.
        for (int column = 0; column < 3; ++column) out->m[row][column] -= 2.0f * n[row] * n[column];
    }
    return out;
}

// ---------------------------------------------------------------- quaternions

float D3DXQuaternionLength(const D3DXQUATERNION* q) {
    return std::sqrt(D3DXQuaternionDot(q, q));
}

// A zero quaternion gives zero, not the identity rotation.
D3DXQUATERNION* D3DXQuaternionNormalize(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float length = D3DXQuaternionLength(q);
    *out = length > 0.0f ? *q / length : D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
    return out;
}

// Dividing by the squared length makes this right for any non-zero quaternion: (0, 0, 0, 2) gives
// (0, 0, 0, 0.5). For a unit quaternion it is just the conjugate.
D3DXQUATERNION* D3DXQuaternionInverse(D3DXQUATERNION* out, const D3DXQUATERNION* q) {
    const float lengthSq = D3DXQuaternionDot(q, q);
    D3DXQUATERNION conjugate;
    D3DXQuaternionConjugate(&conjugate, q);
    *out = lengthSq > 0.0f ? conjugate / lengthSq : D3DXQUATERNION(0.0f, 0.0f, 0.0f, 0.0f);
    return out;
}

// The operands are swapped so that the result rotates by q1 first and q2 second, the same order as
// D3DXMatrixMultiply. Both are copied before the write, so out may be either.
D3DXQUATERNION* D3DXQuaternionMultiply(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                       const D3DXQUATERNION* q2) {
    // Hamilton product a b with a = q2, b = q1.
    const D3DXQUATERNION a = *q2, b = *q1;
    *out = D3DXQUATERNION(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
    return out;
}

D3DXQUATERNION* D3DXQuaternionRotationAxis(D3DXQUATERNION* out, const D3DXVECTOR3* axis, float angle) {
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, axis);
    // Half the angle, because a quaternion acts twice on a vector. A half turn about z gives (0,
    // 0, 1, 0).
    const float s = std::sin(angle / 2.0f);
    *out = D3DXQUATERNION(n.x * s, n.y * s, n.z * s, std::cos(angle / 2.0f));
    return out;
}

// Shepperd's method: divide by the largest of the four candidates so that the
// square root is never taken of a small, rounding-damaged number.
D3DXQUATERNION* D3DXQuaternionRotationMatrix(D3DXQUATERNION* out, const D3DXMATRIX* m) {
    // m must be a pure rotation, since scaling would corrupt the sums. For a rotation the trace is
    // 4 * w * w - 1, so a positive trace means w is above 0.5 in size.
    const float trace = m->_11 + m->_22 + m->_33;
    D3DXQUATERNION q;
    if (trace > 0.0f) {
        // s is 4 * w, and the differences of mirrored elements are 4 * w times x, y and z. The
        // identity has trace 3, so s = 4 and w = 1.
        const float s = 2.0f * std::sqrt(trace + 1.0f);
        q = D3DXQUATERNION((m->_23 - m->_32) / s, (m->_31 - m->_13) / s, (m->_12 - m->_21) / s, s / 4.0f);
    } else if (m->_11 >= m->_22 && m->_11 >= m->_33) {
        // Here s is 4 * x. A half turn about x has the diagonal 1, -1, -1, so s = 2 * sqrt(4) = 4
        // and x = 1. Dividing by w would fail, as it is 0.
        const float s = 2.0f * std::sqrt(1.0f + m->_11 - m->_22 - m->_33);
        q = D3DXQUATERNION(s / 4.0f, (m->_12 + m->_21) / s, (m->_13 + m->_31) / s, (m->_23 - m->_32) / s);
    } else if (m->_22 >= m->_33) {
        const float s = 2.0f * std::sqrt(1.0f + m->_22 - m->_11 - m->_33);
        q = D3DXQUATERNION((m->_12 + m->_21) / s, s / 4.0f, (m->_23 + m->_32) / s, (m->_31 - m->_13) / s);
    } else {
        // Reached when _33 is the largest diagonal element; s is 4 * z, and w comes from a
        // difference as in the two cases above.
        const float s = 2.0f * std::sqrt(1.0f + m->_33 - m->_11 - m->_22);
        q = D3DXQUATERNION((m->_13 + m->_31) / s, (m->_23 + m->_32) / s, s / 4.0f, (m->_12 - m->_21) / s);
    }
    *out = q;
    return out;
}

// Roll about z, then pitch about x, then yaw about y: the Hamilton product
// yaw pitch roll of the three half-angle rotations, multiplied out.
D3DXQUATERNION* D3DXQuaternionRotationYawPitchRoll(D3DXQUATERNION* out, float yaw, float pitch,
                                                   float roll) {
    // With pitch and roll 0 only y = sy and w = cy remain, the same as D3DXQuaternionRotationAxis
    // about y.
    const float cy = std::cos(yaw / 2), sy = std::sin(yaw / 2);
    const float cp = std::cos(pitch / 2), sp = std::sin(pitch / 2);
    const float cr = std::cos(roll / 2), sr = std::sin(roll / 2);
    *out = D3DXQUATERNION(cy * sp * cr + sy * cp * sr, sy * cp * cr - cy * sp * sr,
                          cy * cp * sr - sy * sp * cr, cy * cp * cr + sy * sp * sr);
    return out;
}

D3DXQUATERNION* D3DXQuaternionSlerp(D3DXQUATERNION* out, const D3DXQUATERNION* q1,
                                    const D3DXQUATERNION* q2, float t) {
    // Copies, because q may be negated below while q2 is const, and out may be one of the inputs.
    const D3DXQUATERNION p = *q1;
    D3DXQUATERNION q = *q2;
    float c = D3DXQuaternionDot(&p, &q);
    // q and -q are the same rotation. Flipping one when the dot product is negative makes the path
    // take the shorter way round.
    if (c < 0.0f) {
        q = -q;
        c = -c;
    }
    // Linear weights, kept when the inputs are nearly equal. The blend is not normalised
    // afterwards, but its length stays very close to 1 there.
    float kp = 1.0f - t, kq = t;
    // Nearly equal rotations: sin(a) is too small to divide by, and the chord
    // is the arc.
    if (c < 0.9999f) {
        // a is the angle between the two unit quaternions. At a dot product of 0 and t = 0.5, sa
        // is 1 and both weights are sin(45 degrees), about 0.7071, which keeps the length at 1.
        const float a = std::acos(std::min(c, 1.0f));
        const float sa = std::sin(a);
        kp = std::sin((1.0f - t) * a) / sa;
        kq = std::sin(t * a) / sa;
    }
    *out = p * kp + q * kq;
    return out;
}

// ---------------------------------------------------------------- planes

D3DXPLANE* D3DXPlaneNormalize(D3DXPLANE* out, const D3DXPLANE* p) {
    // Only the normal counts for the length, but d is divided too, so the plane does not move: (0,
    // 0, 2, -6) becomes (0, 0, 1, -3), still z = 3. A zero normal clears d as well.
    const float length = std::sqrt(p->a * p->a + p->b * p->b + p->c * p->c);
    *out = length > 0.0f ? *p / length : D3DXPLANE(0.0f, 0.0f, 0.0f, 0.0f);
    return out;
}

// d is chosen so that the plane equation is 0 at point. The normal is used as given, so distances
// measured with the plane are true only if it has length 1.
D3DXPLANE* D3DXPlaneFromPointNormal(D3DXPLANE* out, const D3DXVECTOR3* point, const D3DXVECTOR3* normal) {
    *out = D3DXPLANE(normal->x, normal->y, normal->z, -D3DXVec3Dot(point, normal));
    return out;
}

D3DXPLANE* D3DXPlaneFromPoints(D3DXPLANE* out, const D3DXVECTOR3* p1, const D3DXVECTOR3* p2,
                               const D3DXVECTOR3* p3) {
    const D3DXVECTOR3 e1 = *p2 - *p1, e2 = *p3 - *p1;
    D3DXVECTOR3 normal;
    // The order of the points decides the side the normal faces: (0, 0, 3), (1, 0, 3), (0, 1, 3)
    // give the plane (0, 0, 1, -3), and swapping the last two gives (0, 0, -1, 3). Points on one
    // line give a zero normal and so a zero plane.
    D3DXVec3Cross(&normal, &e1, &e2);
    D3DXVec3Normalize(&normal, &normal);
    return D3DXPlaneFromPointNormal(out, p1, &normal);
}

D3DXVECTOR3* D3DXPlaneIntersectLine(D3DXVECTOR3* out, const D3DXPLANE* p, const D3DXVECTOR3* v1,
                                    const D3DXVECTOR3* v2) {
    const D3DXVECTOR3 direction = *v2 - *v1;
    const float along = D3DXPlaneDotNormal(p, &direction);
    // A line parallel to the plane returns null and leaves out unchanged, even if it lies in the
    // plane.
    if (along == 0.0f) return nullptr;
    // t is 0 at v1 and 1 at v2 but is not limited to that range, so the hit may lie beyond either
    // point. For z = 3 and a line from (0, 0, 0) to (0, 0, 1), t = 3. The plane's scale cancels
    // out.
    const float t = -D3DXPlaneDotCoord(p, v1) / along;
    *out = *v1 + direction * t;
    return out;
}

// m must be the inverse transpose of the matrix that moves the points. To shift z = 3 by 5, that
// matrix has _34 = -5, and (0, 0, 1, -3) becomes (0, 0, 1, -8). The result is not normalised.
D3DXPLANE* D3DXPlaneTransform(D3DXPLANE* out, const D3DXPLANE* p, const D3DXMATRIX* m) {
    const D3DXVECTOR4 v(p->a, p->b, p->c, p->d);
    D3DXVECTOR4 r;
    D3DXVec4Transform(&r, &v, m);
    *out = D3DXPLANE(r.x, r.y, r.z, r.w);
    return out;
}
