/*
 * Carries a glowing blade from its end points to the screen. Two points become a direction and a
 * rim of vectors around it, positions and colours become BladeVertex values, and BladeBuffer
 * copies these into a vertex buffer and selects it as the stream. A buffer needs a successful
 * create before fill has any effect, and drawing belongs inside the lifetime of a BladeDrawState.
 */
#include "game/units/BladeDrawing.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "game/3DEffect/EffectRandom.h"

#include <cstring>
#include <stdexcept>

D3DCOLOR beamColour(int32_t colourFlag) { return colourFlag == 1 ? 0xFF88FFu : 0xFFFF77u; }

// The old alpha is masked out first, so a colour can be given a new alpha repeatedly. Nothing is
// clamped: alpha 300 wraps to 44 and turns 0xFF88FF into 0x2CFF88FF.
D3DCOLOR withAlpha(D3DCOLOR rgb, int32_t alpha) {
    return (rgb & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha & 0xFF) << 24);
}

BladeVertex bladeVertex(const D3DXVECTOR3& position, D3DCOLOR colour) {
    return {position.x, position.y, position.z, colour};
}

IDirect3DDevice9* bladeDevice() {
    if (QZCommonLib::AbstractDX9Wrapper::instance() == nullptr) return nullptr;
    try {
        return QZCommonLib::AbstractDX9Wrapper::getDevice();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

int32_t bladeRandom(int32_t modulo) { return effectRandom().next() % modulo; }

D3DXVECTOR3 unitDirection(const D3DXVECTOR3& start, const D3DXVECTOR3& end) {
    D3DXVECTOR3 direction = end - start;
    // Normalising so short a vector would divide by almost nothing. turnedAbout recognises the
    // zero vector returned here and leaves its input unturned.
    if (D3DXVec3Length(&direction) <= QZCommonLib::kMinNormalizeLength) return D3DXVECTOR3(0, 0, 0);
    return *D3DXVec3Normalize(&direction, &direction);
}

D3DXVECTOR3 beamPerpendicular(const D3DXVECTOR3& direction) {
    D3DXMATRIX quarter;
    D3DXMatrixRotationX(&quarter, D3DX_PI / 2);
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &direction, &quarter);
    return out;
}

std::array<D3DXVECTOR3, kBeamRimVertices> beamRim(const D3DXVECTOR3& direction) {
    const D3DXVECTOR3 perpendicular = beamPerpendicular(direction);
    std::array<D3DXVECTOR3, kBeamRimVertices> rim;
    // One step is a tenth of a turn, 36 degrees. The angles run from 36 to 396, so the eleventh
    // vector meets the first, up to rounding, and the rim closes.
    for (int32_t i = 0; i < kBeamRimVertices; ++i)
        rim[static_cast<size_t>(i)] = turnedAbout(perpendicular, direction, static_cast<float>(i + 1) * 0.62831855f);
    return rim;
}

D3DXVECTOR3 turnedAbout(const D3DXVECTOR3& v, const D3DXVECTOR3& axis, float angle) {
    if (D3DXVec3Length(&axis) <= QZCommonLib::kMinNormalizeLength) return v;
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &axis, angle);
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &turn);
    return out;
}

// ---------------------------------------------------------------- buffer

bool BladeBuffer::create() {
    // Without this a second create would leak the old buffer. Default-pool buffers must also be
    // released before a device reset.
    release();
    IDirect3DDevice9* device = bladeDevice();
    if (device == nullptr) return false;
    const UINT bytes = static_cast<UINT>(vertexCount_ * sizeof(BladeVertex));
    if (FAILED(device->CreateVertexBuffer(bytes, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, kBladeFvf, D3DPOOL_DEFAULT,
                                          &buffer_, nullptr)))
        buffer_ = nullptr;
    return buffer_ != nullptr;
}

void BladeBuffer::release() {
    if (buffer_ != nullptr) buffer_->Release();
    buffer_ = nullptr;
}

void BladeBuffer::fill(const std::vector<BladeVertex>& vertices) {
    // D3DLOCK_DISCARD gives up the old contents, so a shorter copy would leave undefined vertices.
    // A wrong count returns before the lock and leaves the buffer untouched.
    if (buffer_ == nullptr || vertices.size() != vertexCount_) return;
    void* bytes = nullptr;
    if (FAILED(buffer_->Lock(0, 0, &bytes, D3DLOCK_DISCARD))) return;
    std::memcpy(bytes, vertices.data(), vertices.size() * sizeof(BladeVertex));
    buffer_->Unlock();
}

void BladeBuffer::bind() const {
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    device->SetStreamSource(0, buffer_, 0, sizeof(BladeVertex));
    device->SetFVF(kBladeFvf);
}

// ---------------------------------------------------------------- render state

namespace {

D3DMATERIAL9 glowMaterial(float r, float g, float b) {
    D3DMATERIAL9 material{};
    material.Ambient = material.Diffuse = material.Emissive = {r, g, b, 1};
    return material;
}

}  // namespace

const D3DMATERIAL9& BladeDrawState::beamMaterial() {
    static const D3DMATERIAL9 material = glowMaterial(1, 1, 1);
    return material;
}

const D3DMATERIAL9& BladeDrawState::heatMaterial() {
    static const D3DMATERIAL9 material = glowMaterial(1, 0, 0);
    return material;
}

// Uses the device and the framework instance unchecked, so both must exist. With z writes off,
// overlapping faces do not hide one another and their light adds up: a red of 200 at alpha 128
// adds about 100 to the pixel.
BladeDrawState::BladeDrawState(IDirect3DDevice9* device, const D3DMATERIAL9& material, bool noCulling)
    : device_(device), noCulling_(noCulling) {
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device_->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device_->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    if (noCulling_) {
        // Read before it is overwritten, because the destructor puts this mode back.
        device_->GetRenderState(D3DRS_CULLMODE, &savedCull_);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    device_->SetTexture(0, nullptr);
    device_->SetMaterial(&material);
    QZCommonLib::AbstractDX9Wrapper::instance()->applyWorldMatrix();
}

// Apart from the cull mode these are fixed values, not those found at construction. Lifetimes must
// not overlap: the first to end would switch blending off for the other.
BladeDrawState::~BladeDrawState() {
    device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    if (noCulling_) device_->SetRenderState(D3DRS_CULLMODE, savedCull_);
}
