// Rotation quaternions, stored w first, in Hamilton's convention: p q rotates
// by q, then by p. (D3DX's D3DXQUATERNION is stored x, y, z, w and multiplies
// the other way round; the two are not mixed.)
#pragma once

#include <d3dx9math.h>

namespace QZCommonLib {

struct Quaternion {
    float w, x, y, z;
};

// The rotation by angle radians about axis, which is made unit by the rule of
// normalizeSafe (a null axis gives a null vector part).
Quaternion* quaternionFromAxisAngle(Quaternion* out, float angle, const D3DXVECTOR3& axis);

// The shortest rotation taking unit vector u onto unit vector v. Opposite
// vectors have no single shortest rotation: they give the half turn about an
// axis at right angles to u (u x (1, 0, 0), or u x (0, 1, 0) when u lies
// along x), so v is still reached.
Quaternion* quaternionFromArc(Quaternion* out, const D3DXVECTOR3& u, const D3DXVECTOR3& v);

// p q: the rotation q followed by p.
Quaternion* quaternionMultiply(Quaternion* out, const Quaternion& p, const Quaternion& q);

// v rotated by q: the vector part of q (0, v) q*.
D3DXVECTOR3* quaternionRotate(const Quaternion& q, D3DXVECTOR3* out, const D3DXVECTOR3& v);

// The rotation matrix of q for column vectors (M v): the transpose of
// D3DXMatrixRotationQuaternion's, which is what the node tree multiplies in.
D3DXMATRIX* quaternionToMatrix(const Quaternion& q, D3DXMATRIX* out);

// p + t (q - p), made unit; a blend that cancels out gives the identity.
Quaternion* quaternionLerp(Quaternion* out, const Quaternion& p, const Quaternion& q, float t);

// Spherical blend of unit quaternions along the shorter arc; close ones
// (cosine 0.95 or more) are blended by quaternionLerp.
Quaternion* quaternionSlerp(Quaternion* out, const Quaternion& p, const Quaternion& q, float t);

}  // namespace QZCommonLib
