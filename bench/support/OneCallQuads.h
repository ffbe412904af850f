// What the effect benchmarks set against an effect's one call per quad: the
// same quads turned towards the viewer on the CPU, in world coordinates,
// and drawn in one call through the same alpha-blend pass. Main thread.
#pragma once

#include "game/3DEffect/AlphaBlendSetter.h"
#include "game/3DEffect/BillboardVertex.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>
#include <vector>

namespace bench {

class OneCallQuads : public AlphaBlendSetter {
public:
    explicit OneCallQuads(int quads);

    // The rotation that turns the quads from (0, 1, 0) towards the viewer,
    // for this frame.
    static D3DXMATRIX facing();
    // Quad i: a square of side size about centre, turned by facing; the
    // caller sets its uvs and colour.
    BillboardVertex* place(size_t i, const D3DXMATRIX& facing, const D3DXVECTOR3& centre, float size);
    // Every quad in one call through pass 0 with picture.
    void draw(bool additive, IDirect3DBaseTexture9* picture);

private:
    std::vector<BillboardVertex> vertices_;
    std::vector<uint16_t> indices_;
};

}  // namespace bench
