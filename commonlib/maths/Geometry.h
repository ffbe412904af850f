// The small geometry kit shared by the whole program: D3DX vectors with a
// length-safe normalisation, planes and spheres. Everything here is plain
// float arithmetic on values: no allocation (but the debug text), no locks.
// Outputs are pointers and come first, as in D3DX.
#pragma once

#include <d3dx9math.h>

#include <string>

namespace QZCommonLib {

// ---------------------------------------------------------------- vectors

// Lengths up to this are treated as 1 when a vector is normalised, so a null
// or denormal vector comes back unchanged instead of as infinities.
inline constexpr float kMinNormalizeLength = 1e-6f;

inline void vec3Zero(D3DXVECTOR3* v) {
    v->x = v->y = v->z = 0.0f;
}

// Summed z, y, x: the order the results are compared in.
// The Euclidean distance between two points.
inline float distanceBetween(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

inline float vec3Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return a.z * b.z + a.y * b.y + a.x * b.x;
}

inline D3DXVECTOR3* vec3Cross(D3DXVECTOR3* out, const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    *out = D3DXVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    return out;
}

// What a vector is divided by when it is normalised: its length, or 1 for a
// length of kMinNormalizeLength or less.
float normalizingLength(const D3DXVECTOR3& v);

// Scales v to unit length; a vector of length kMinNormalizeLength or less is
// left as it is.
D3DXVECTOR3* normalizeSafe(D3DXVECTOR3* v);

// "(x,y,z)" with five decimals each, for debug output.
std::string vec3ToString(const D3DXVECTOR3& v);

// ---------------------------------------------------------------- planes

// (a, b, c) is the normal; each user states which sign of a x + b y + c z + d
// (or of n . p - d) is inside.
struct Plane {
    float a, b, c, d;

    // The plane through three points with the unit normal (p1 - p0) x (p2 - p1)
    // and d = n . p1, so that n . p - d is the distance on the normal's side.
    static Plane fromPoints(const D3DXVECTOR3& p0, const D3DXVECTOR3& p1, const D3DXVECTOR3& p2);

    D3DXVECTOR3 normal() const { return {a, b, c}; }
};

// ---------------------------------------------------------------- spheres

struct Sphere {
    D3DXVECTOR3 centre;
    float radius;

    // Whether the ray from origin along the unit vector direction meets the
    // sphere; an origin inside the sphere always does.
    bool intersectsRay(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) const;
};

}  // namespace QZCommonLib
