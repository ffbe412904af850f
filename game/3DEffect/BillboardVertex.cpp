/*
 * Lays out effect quads in memory the caller owns: corners, colours, texture cells and the indices
 * that join them. Nothing here touches the device or keeps state. Corner order and index order
 * depend on each other: 1, 0, 2 and 2, 3, 1 split a quad along its q1-q2 diagonal, so corners
 * written in another order would fold it.
 */
#include "game/3DEffect/BillboardVertex.h"

#include "commonlib/maths/ColourByte.h"

using QZCommonLib::colourByte;

std::vector<uint16_t> quadListIndices(int quads) {
    std::vector<uint16_t> indices;
    indices.reserve(static_cast<size_t>(quads) * 6);
    // Two quads give 1, 0, 2, 2, 3, 1, 5, 4, 6, 6, 7, 5. Past kMaxBillboardQuads the cast to 16
    // bits wraps, and quad 16384 would point back at quad 0.
    for (int i = 0; i < quads; ++i)
        for (int corner : {1, 0, 2, 2, 3, 1}) indices.push_back(static_cast<uint16_t>(i * 4 + corner));
    return indices;
}

D3DCOLOR billboardColour(float red, float green, float blue, float alpha) {
    return D3DCOLOR_ARGB(colourByte(alpha), colourByte(red), colourByte(green), colourByte(blue));
}

// Replaces the old alpha instead of scaling it: 0x80FF0000 with alpha 1 becomes 0xFFFF0000.
D3DCOLOR withAlpha(D3DCOLOR colour, float alpha) { return (colour & 0x00FFFFFFu) | colourByte(alpha) << 24; }

void setVertexPosition(BillboardVertex& vertex, const D3DXVECTOR3& position) {
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
}

void setQuadColour(BillboardVertex* quad, D3DCOLOR colour) {
    for (int i = 0; i < 4; ++i) quad[i].colour = colour;
}

void setQuadUvs(BillboardVertex* quad, const float (&uv)[4][2]) {
    for (int i = 0; i < 4; ++i) {
        quad[i].u = uv[i][0];
        quad[i].v = uv[i][1];
    }
}

void setQuadUv(BillboardVertex* quad, float u, float v, float width, float height) {
    setQuadUvs(quad, {{u, v}, {u + width, v}, {u, v + height}, {u + width, v + height}});
}

void setHorizontalSquare(BillboardVertex* quad, const D3DXVECTOR3& centre, float size) {
    const float h = size / 2;
    setVertexPosition(quad[0], centre + D3DXVECTOR3(-h, 0, h));
    setVertexPosition(quad[1], centre + D3DXVECTOR3(h, 0, h));
    setVertexPosition(quad[2], centre + D3DXVECTOR3(-h, 0, -h));
    setVertexPosition(quad[3], centre + D3DXVECTOR3(h, 0, -h));
}

void setAxisQuad(BillboardVertex* quad, const D3DXVECTOR3& bottom, const D3DXVECTOR3& top, const D3DXVECTOR3& side,
                 float halfWidth) {
    // side is not normalised here, so its length scales the width too.
    const D3DXVECTOR3 k = side * halfWidth;
    setVertexPosition(quad[0], bottom + k);
    setVertexPosition(quad[1], top + k);
    setVertexPosition(quad[2], bottom - k);
    setVertexPosition(quad[3], top - k);
}
