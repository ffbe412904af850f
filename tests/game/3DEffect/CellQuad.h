// Draws one cell of an effect picture as a screen rectangle, blended the way
// the effects blend (AlphaBlendSetter), for tests that look at the art.
#pragma once

#include "game/3DEffect/AlphaBlendSetter.h"

#include <d3d9.h>

struct CellRect {
    float u, v, width, height;
};

class CellQuad : public AlphaBlendSetter {
public:
    // The cell of texture over the screen rectangle x, y, size x size with
    // the opacity alpha; additive blends it onto what is there.
    void draw(IDirect3DDevice9* device, IDirect3DTexture9* texture, const CellRect& cell, float x, float y,
              float size, float alpha, bool additive) {
        struct Vertex {
            float x, y, z, rhw;
            D3DCOLOR colour;
            float u, v;
        };
        const D3DCOLOR colour = static_cast<D3DCOLOR>(alpha * 255.f + 0.5f) << 24 | 0xFFFFFF;
        const Vertex quad[4] = {
            {x, y, 0, 1, colour, cell.u, cell.v},
            {x + size, y, 0, 1, colour, cell.u + cell.width, cell.v},
            {x, y + size, 0, 1, colour, cell.u, cell.v + cell.height},
            {x + size, y + size, 0, 1, colour, cell.u + cell.width, cell.v + cell.height},
        };
        beginBlend(additive);
        device->SetTexture(0, texture);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
        device->SetTexture(0, nullptr);
        endBlend();
    }
};
