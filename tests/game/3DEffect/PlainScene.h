// A plain scene drawn on the device's current states as a renderer leaves
// them between its passes: two overlapping screen-space triangles, the far
// one drawn after the near one, half transparent in their vertex alpha,
// without a texture. Drawn the same before and after an effect, it shows
// that the effect left blending, alpha testing and the depth states alone.
#pragma once

#include <d3d9.h>

inline void drawPlainScene(IDirect3DDevice9* device) {
    struct Vertex {
        float x, y, z, rhw;
        D3DCOLOR colour;
    };
    const Vertex nearer[3] = {{100, 100, 0.3f, 1, 0x80FF8000}, {400, 100, 0.3f, 1, 0x80FF8000},
                              {100, 400, 0.3f, 1, 0x80FF8000}};
    const Vertex farther[3] = {{200, 200, 0.6f, 1, 0x800080FF}, {500, 200, 0.6f, 1, 0x800080FF},
                               {200, 500, 0.6f, 1, 0x800080FF}};
    device->SetTexture(0, nullptr);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    device->BeginScene();
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, nearer, sizeof(Vertex));
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, farther, sizeof(Vertex));
    device->EndScene();
}
