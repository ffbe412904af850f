// The sides and the top of a box standing on the origin, as a triangle list
// of lit, textured vertices (FVF XYZ | NORMAL | TEX1), for the tests that
// draw a shadow caster.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <vector>

struct LitVertex {
    float x, y, z, nx, ny, nz, u, v;
};
constexpr DWORD kLitVertexFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// From (-h, 0, -h) to (h, 2h, h); the bottom is left open.
inline std::vector<LitVertex> boxTriangles(float h) {
    std::vector<LitVertex> out;
    auto face = [&](D3DXVECTOR3 n, D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 c, D3DXVECTOR3 d) {
        for (const D3DXVECTOR3& p : {a, b, c, a, c, d}) out.push_back({p.x, p.y, p.z, n.x, n.y, n.z, 0, 0});
    };
    const float t = 2 * h;
    face({0, 1, 0}, {-h, t, -h}, {-h, t, h}, {h, t, h}, {h, t, -h});
    face({0, 0, -1}, {-h, 0, -h}, {-h, t, -h}, {h, t, -h}, {h, 0, -h});
    face({0, 0, 1}, {h, 0, h}, {h, t, h}, {-h, t, h}, {-h, 0, h});
    face({-1, 0, 0}, {-h, 0, h}, {-h, t, h}, {-h, t, -h}, {-h, 0, -h});
    face({1, 0, 0}, {h, 0, -h}, {h, t, -h}, {h, t, h}, {h, 0, h});
    return out;
}
