/*
 * Quads are turned on the CPU into one vertex array sized at construction; place() overwrites a
 * quad's four corners, and draw() submits the whole array, including quads left from an earlier
 * frame.
 */
#include "bench/support/OneCallQuads.h"

#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/BillboardPass.h"

namespace bench {

OneCallQuads::OneCallQuads(int quads)
    : vertices_(static_cast<size_t>(quads) * 4), indices_(quadListIndices(quads)) {}

D3DXMATRIX OneCallQuads::facing() { return facingRotation({0, 1, 0}, towardsViewer()); }

BillboardVertex* OneCallQuads::place(size_t i, const D3DXMATRIX& facing, const D3DXVECTOR3& centre, float size) {
    BillboardVertex* q = &vertices_[i * 4];
    setHorizontalSquare(q, {0, 0, 0}, size);
    for (int c = 0; c < 4; ++c) {
        D3DXVECTOR3 corner(q[c].x, q[c].y, q[c].z);
        D3DXVec3TransformCoord(&corner, &corner, &facing);
        // Turned about the origin first, then moved: the other order would swing centre round the
        // origin too.
        setVertexPosition(q[c], corner + centre);
    }
    return q;
}

void OneCallQuads::draw(bool additive, IDirect3DBaseTexture9* picture) {
    BillboardPass pass(*this, 0, additive, picture);
    pass.setViewProjection();
    const auto quads = static_cast<UINT>(vertices_.size() / 4);
    // Two primitives a quad: 10 quads give 40 vertices and 20 primitives.
    pass.draw(vertices_.data(), static_cast<UINT>(vertices_.size()), indices_.data(), quads * 2, 1);
}

}  // namespace bench
