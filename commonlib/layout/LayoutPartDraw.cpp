#include "commonlib/layout/LayoutPartDraw.h"

#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/maths/ColourByte.h"

#include <cstdlib>

namespace QZCommonLib {

namespace {

float fraction(D3DCOLOR colour, int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; }

}  // namespace

D3DCOLOR partColour(D3DCOLOR base, float colourFactor, float alphaFactor, float alpha) {
    return colourByte(fraction(base, 24) * alphaFactor * alpha) << 24 |
           colourByte(fraction(base, 16) * colourFactor) << 16 | colourByte(fraction(base, 8) * colourFactor) << 8 |
           colourByte(fraction(base, 0) * colourFactor);
}

void applyPartBlendMode(int mode, IDirect3DDevice9* device) {
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    switch (mode) {
    case 1:
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        break;
    case 2:
        device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_REVSUBTRACT);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        break;
    case 3:
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVDESTCOLOR);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
        break;
    default:
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        break;
    }
}

void drawPartSprite(ID3DXSprite* sprite, IDirect3DTexture9* texture, const CFrmObject& object, const RECT& source,
                    int x, int y, D3DCOLOR colour, const D3DXMATRIX& parent) {
    IDirect3DDevice9* device = nullptr;
    if (FAILED(sprite->GetDevice(&device))) return;
    applyPartBlendMode(object.blendMode, device);
    const float cx = static_cast<float>(x) + static_cast<float>(std::abs(source.right - source.left)) / 2;
    const float cy = static_cast<float>(y) + static_cast<float>(std::abs(source.bottom - source.top)) / 2;
    D3DXMATRIX toOrigin, scaling, back, rotation, transform;
    D3DXMatrixTranslation(&toOrigin, -cx, -cy, 0);
    D3DXMatrixScaling(&scaling, object.scaleX, object.scaleY, 1);
    D3DXMatrixTranslation(&back, cx, cy, 0);
    D3DXMatrixRotationZ(&rotation, object.rotation * 0.017453292f);
    // Scaled about the centre, then turned about it, then the parent's.
    transform = toOrigin * scaling * back * toOrigin * rotation * back * parent;
    sprite->SetTransform(&transform);
    const D3DXVECTOR3 position(static_cast<float>(x), static_cast<float>(y), 0);
    sprite->Draw(texture, &source, nullptr, &position, colour);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->Release();
}

}  // namespace QZCommonLib
