#include "game/3DEffect/PointSprites.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <cstring>

namespace {

DWORD floatState(float value) {
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

void beginPointSprites(float size, bool additive) {
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSIZE, floatState(size));
    device->SetRenderState(D3DRS_POINTSIZE_MIN, floatState(0));
    device->SetRenderState(D3DRS_POINTSIZE_MAX, floatState(64));
    device->SetRenderState(D3DRS_POINTSCALE_A, floatState(0));
    device->SetRenderState(D3DRS_POINTSCALE_B, floatState(0));
    device->SetRenderState(D3DRS_POINTSCALE_C, floatState(1));
}

void endPointSprites() {
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
