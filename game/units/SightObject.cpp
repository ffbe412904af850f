/*
 * Turns a unit's sight into a fan of coloured triangles and blends it over the scene. build
 * computes the vertices once, from the position, heading and sight radii of that moment, and
 * writes them to a vertex buffer; draw only replays that buffer. A unit that has since moved or
 * turned therefore needs another build before its fan follows it.
 */
#include "game/units/SightObject.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/units/ICommandUnit.h"
#include "game/units/SightRadii.h"

#include <d3dx9math.h>

#include <cmath>

using QZCommonLib::AbstractDX9Wrapper;

namespace {

constexpr float kDegree = 0.017453292f;
// Alpha 17 at the unit rises to 51 at the rim, so the fan grows more visible outward.
constexpr D3DCOLOR kCentreColour = D3DCOLOR_ARGB(17, 136, 255, 136);
constexpr D3DCOLOR kRimColour = D3DCOLOR_ARGB(51, 136, 255, 136);

}  // namespace

SightObject::~SightObject() { release(); }

// May be called repeatedly: the pointer is cleared, so a second call does nothing and draw skips.
void SightObject::release() {
    if (buffer_ != nullptr) buffer_->Release();
    buffer_ = nullptr;
}

void SightObject::fanVertices(ICommandUnit& unit, Vertex* out) {
    const SightRadii sight = sightRadiiOf(unit);
    const float c = (sight.inner + sight.outer) * 0.5f;
    // The rim lies on a circle of radius c shifted forward by (outer - inner) / 2, which puts its
    // front point exactly at outer. With outer 70 and inner 40, c is 55 and z0 is -15, so the
    // front point is at z = -70.
    const float z0 = c - sight.outer;
    D3DXMATRIX turn, move;
    D3DXMatrixRotationY(&turn, unit.heading);
    D3DXMatrixTranslation(&move, unit.position.x, unit.position.y + 10, unit.position.z);
    // D3DX multiplies row vectors, so the turn acts first, about the unit's own origin, and the
    // move after it.
    const D3DXMATRIX world = turn * move;
    auto place = [&](const D3DXVECTOR3& local, D3DCOLOR colour) {
        D3DXVECTOR3 at;
        D3DXVec3TransformCoord(&at, &local, &world);
        return Vertex{at.x, at.y, at.z, colour};
    };
    out[0] = place(D3DXVECTOR3(0, 0, 0), kCentreColour);
    for (int e = 0; e <= 36; ++e) {
        // The angle runs from -90 - arc to -90 + arc, with -90 (straight ahead, toward -z) at e =
        // 18. An arc of 120 degrees gives steps of 6.67 degrees.
        const float a = (static_cast<float>(e) * sight.arcDegrees / 18 - 90 - sight.arcDegrees) * kDegree;
        out[e + 1] = place(D3DXVECTOR3(c * std::cos(a), 0, c * std::sin(a) + z0), kRimColour);
    }
}

bool SightObject::build(ICommandUnit& unit) {
    // Drops the previous fan first, so a rebuild does not leak it and a failed one leaves nothing
    // stale to draw.
    release();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (device == nullptr ||
        FAILED(device->CreateVertexBuffer(kVertices * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED,
                                          &buffer_, nullptr))) {
        buffer_ = nullptr;
        return false;
    }
    void* data = nullptr;
    if (FAILED(buffer_->Lock(0, 0, &data, 0))) {
        release();
        return false;
    }
    fanVertices(unit, static_cast<Vertex*>(data));
    buffer_->Unlock();
    return true;
}

void SightObject::draw() {
    if (buffer_ == nullptr) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    framework->pushMatrix();
    // The vertices are already in world space, so the world matrix must be the identity or the fan
    // would be transformed twice.
    framework->loadIdentity();
    framework->applyWorldMatrix();
    for (DWORD stage = 0; stage < 3; ++stage) device->SetTexture(stage, nullptr);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetStreamSource(0, buffer_, 0, sizeof(Vertex));
    device->SetFVF(kFvf);
    device->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 36);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    framework->popMatrix();
}
