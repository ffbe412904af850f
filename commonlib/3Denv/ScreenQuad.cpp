/*
 * Builds a rectangle as four pretransformed vertices and draws it as two triangles straight from
 * the caller's memory, with no vertex buffer. screenQuad only fills the array, so one quad can
 * serve several drawScreenQuad calls.
 */
#include "commonlib/3Denv/ScreenQuad.h"

namespace QZCommonLib {

void screenQuad(const ScreenRect& at, const ScreenRect& uv, float z, ScreenVertex out[4]) {
    out[0] = {at.left, at.top, z, 1.f, uv.left, uv.top};
    out[1] = {at.right, at.top, z, 1.f, uv.right, uv.top};
    out[2] = {at.right, at.bottom, z, 1.f, uv.right, uv.bottom};
    out[3] = {at.left, at.bottom, z, 1.f, uv.left, uv.bottom};
}

void drawScreenQuad(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture, const ScreenVertex quad[4],
                    unsigned flags) {
    DWORD colourOp0 = 0, colourArg0 = 0, colourOp1 = 0;
    const bool putBack = (flags & kQuadPutsStagesBack) != 0;
    // The old values have to be read before the three settings below overwrite them. The vertex
    // format and any unbound programs are not put back under either flag.
    if (putBack) {
        device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp0);
        device->GetTextureStageState(0, D3DTSS_COLORARG1, &colourArg0);
        device->GetTextureStageState(1, D3DTSS_COLOROP, &colourOp1);
    }
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTexture(0, texture);
    if (flags & kQuadFixedFunction) {
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
    }
    // XYZRHW positions are already in pixels and skip the transform. The format must describe
    // ScreenVertex exactly: four position floats and two texture floats, 24 bytes.
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(ScreenVertex));
    device->SetTexture(0, nullptr);
    if (putBack) {
        device->SetTextureStageState(0, D3DTSS_COLOROP, colourOp0);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, colourArg0);
        device->SetTextureStageState(1, D3DTSS_COLOROP, colourOp1);
    }
}

}  // namespace QZCommonLib
