/*
 * Keeps a dynamic vertex buffer for a weather effect and draws its particles as blended,
 * untextured primitives. The particle array is the master copy: each draw copies it whole into the
 * buffer, so a buffer remade after a device reset needs nothing saved from the old one. Record
 * size, vertex size, particle data and extra render states come from functions defined outside
 * this code.
 */
#include "commonlib/3Denv/IWeatherEffect.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/models/Material.h"

#include <cstring>
#include <stdexcept>

namespace QZCommonLib {

IWeatherEffect::IWeatherEffect(HeightMap* terrain, AbstractCamera* camera, int count, DWORD usage)
    : terrain_(terrain), camera_(camera), count_(count), usage_(usage) {}

IWeatherEffect::~IWeatherEffect() { releaseBuffer(); }

void IWeatherEffect::releaseBuffer() {
    if (buffer_ != nullptr) buffer_->Release();
    buffer_ = nullptr;
}

// A default-pool buffer must be released before the device can be reset.
void IWeatherEffect::onLostDevice() { releaseBuffer(); }

void IWeatherEffect::onResetDevice() {
    if (SUCCEEDED(createVertexBuffer())) fillVertexBuffer();
}

HRESULT IWeatherEffect::createVertexBuffer() {
    // Dropping the old buffer first lets this be called again without leaking it.
    releaseBuffer();
    IDirect3DDevice9* device = nullptr;
    try {
        device = AbstractDX9Wrapper::getDevice();
    } catch (const std::runtime_error&) {
        return E_FAIL;
    }
    const UINT bytes = static_cast<UINT>(count_) * recordBytes();
    if (FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY | usage_,
                                          D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_DEFAULT, &buffer_, nullptr))) {
        buffer_ = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

// particles() must point to at least count_ * recordBytes() bytes, as the copy takes them all.
HRESULT IWeatherEffect::fillVertexBuffer() {
    if (buffer_ == nullptr) return E_FAIL;
    const UINT bytes = static_cast<UINT>(count_) * recordBytes();
    void* data = nullptr;
    if (FAILED(buffer_->Lock(0, bytes, &data, 0))) return E_FAIL;
    std::memcpy(data, particles(), bytes);
    buffer_->Unlock();
    return S_OK;
}

float IWeatherEffect::groundAt(float x, float z) const { return terrain_->getHeight(D3DXVECTOR3(x, 0.f, z)); }

void IWeatherEffect::drawParticles(D3DPRIMITIVETYPE type) {
    // Leaves before any render state is touched, so a skipped draw needs no restoring.
    if (count_ == 0 || FAILED(fillVertexBuffer()) || buffer_ == nullptr) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    Material white;
    white.setAmbient(1.f, 1.f, 1.f, 1.f);
    white.setDiffuse(1.f, 1.f, 1.f, 1.f);
    white.setEmissive(1.f, 1.f, 1.f, 1.f);
    white.apply(D3DTOP_MODULATE);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // Additive blending: a particle brightens what is behind it by its colour times its alpha. Fog
    // is off because it would add its own colour too.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // Comes after the common states, so an effect can override them here.
    beginStates(device);
    framework->pushMatrix();
    // The identity world matrix means the particles' positions are already world coordinates.
    framework->loadIdentity();
    framework->applyWorldMatrix();
    device->SetStreamSource(0, buffer_, 0, vertexBytes());
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    // count_ is passed as the number of primitives, so a record must hold one primitive's
    // vertices; for a line list that is two.
    device->DrawPrimitive(type, 0, static_cast<UINT>(count_));
    framework->popMatrix();
    // These are fixed values, not the states found on entry: fog and lighting end up on whatever
    // the caller had.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    endStates(device);
}

}  // namespace QZCommonLib
