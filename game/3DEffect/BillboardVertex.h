// The vertex of every effect quad (billboards, sparks, ignition bursts) and
// the few ways the quads lay their corners and texture cells. A quad is four
// vertices q0..q3 in the order the helpers below write them.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>
#include <vector>

struct BillboardVertex {
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(BillboardVertex) == 24, "the vertex stride the effects draw with");

// Position, diffuse colour and one texture coordinate set.
inline constexpr DWORD kBillboardFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The most quads one indexed draw can address with 16-bit indices.
inline constexpr int kMaxBillboardQuads = 65536 / 4;

// Triangle-list indices of quads quads on their own four vertices each:
// 1, 0, 2, 2, 3, 1 of quad i's vertices 4i..4i+3.
std::vector<uint16_t> quadListIndices(int quads);

// ARGB from fractions, each clamped to 0..1 and rounded to a byte.
D3DCOLOR billboardColour(float red, float green, float blue, float alpha);
// The colour with its alpha byte made from the fraction alpha.
D3DCOLOR withAlpha(D3DCOLOR colour, float alpha);

void setVertexPosition(BillboardVertex& vertex, const D3DXVECTOR3& position);
void setQuadColour(BillboardVertex* quad, D3DCOLOR colour);
// The texture coordinates of q0..q3 as listed.
void setQuadUvs(BillboardVertex* quad, const float (&uv)[4][2]);
// q0 (u, v), q1 (u + width, v), q2 (u, v + height), q3 (u + width, v + height).
void setQuadUv(BillboardVertex* quad, float u, float v, float width, float height);
// A square of edge size in the horizontal plane around centre:
// q0 (-h, 0, +h), q1 (+h, 0, +h), q2 (-h, 0, -h), q3 (+h, 0, -h), h = size / 2.
void setHorizontalSquare(BillboardVertex* quad, const D3DXVECTOR3& centre, float size);
// A strip from bottom to top, halfWidth along side on either hand:
// q0 bottom + k side, q1 top + k side, q2 bottom - k side, q3 top - k side.
void setAxisQuad(BillboardVertex* quad, const D3DXVECTOR3& bottom, const D3DXVECTOR3& top, const D3DXVECTOR3& side,
                 float halfWidth);
