/*
 * Switches the device to additive blending and afterwards writes fixed values back, not the ones
 * it found. The two calls come as a pair with the same withoutFog, or fog would stay off after the
 * draw.
 */
#include "game/3DEffect/AdditiveDraw.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

void beginAdditiveDraw(bool withoutFog) {
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    if (withoutFog) device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // The target is kept whole and the source added to it, so overlapping draws brighten each
    // other whatever their order.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
}

void endAdditiveDraw(bool withoutFog) {
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    if (withoutFog) device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
