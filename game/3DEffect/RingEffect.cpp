/*
 * Draws a ring made of one or more textured bands around a position, sized from a unit's shadow
 * radius. The constructor completes the parameter and builds the vertex strips once, in the ring's
 * own space. After that, update advances the parameter and ends the effect when its alpha runs
 * out, while onSnapshot copies the transform, alpha, texture and blend modes into members. Drawing
 * uses those copies and the strips, not the parameter, and does nothing before the first snapshot.
 */
#include "game/3DEffect/RingEffect.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/BillboardPass.h"
#include "game/units/ICommandUnit.h"

#include <algorithm>

using QZCommonLib::AbstractDX9Wrapper;

namespace {

constexpr float kRadiansPerDegree = 3.14159265358979f / 180.f;

D3DXVECTOR3 normalised(D3DXVECTOR3 v) {
    QZCommonLib::normalizeSafe(&v);
    return v;
}

D3DXVECTOR3 transformed(const D3DXVECTOR3& v, const D3DXMATRIX& m) {
    D3DXVECTOR3 out;
    D3DXVec3TransformNormal(&out, &v, &m);
    return out;
}

}  // namespace

// The parameter must not be null. Its value is set to the radius before buildGeometry reads it
// back; later changes to it do not reshape the strips.
RingEffect::RingEffect(BasicRingParameter* parameter) : parameter_(parameter) {
    BasicRingParameter& p = *parameter_;
    p.position = p.unit != nullptr ? p.unit->position : D3DXVECTOR3(0, 0, 0);
    // Without a unit the radius is 0 and the ring stands at the origin; the flat band then reaches
    // from the centre out to bandWidth.
    p.setValue((p.unit != nullptr ? p.unit->getShadowFace().radius() : 0.f) * p.radiusRatio);
    p.setSrcBlend(D3DBLEND_SRCALPHA);
    p.setDestBlend(p.additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    p.start();
    buildGeometry();
    D3DXMatrixIdentity(&world_);
}

RingEffect::~RingEffect() = default;

void RingEffect::buildGeometry() {
    const BasicRingParameter& p = *parameter_;
    const float r = p.getValue(), w = p.bandWidth;
    // Negative counts are clamped because they would turn into huge sizes in the size_t casts
    // below. Zero bands leave nothing to draw.
    segments_ = std::max(p.segments, 0);
    const int32_t n = segments_, m = std::max(p.bands, 0);
    const D3DCOLOR colour = billboardColour(p.colour.x, p.colour.y, p.colour.z, 1);
    bands_.assign(static_cast<size_t>(m), std::vector<BillboardVertex>(static_cast<size_t>(n + 1) * 2));
    outline_.clear();
    for (int32_t d = 0; d < m; ++d) {
        // The loop includes n: the last pair lies where the first does and closes the ring. With
        // 36 segments a band has 37 pairs, or 74 vertices.
        for (int32_t i = 0; i <= n; ++i) {
            D3DXMATRIX around;
            D3DXMatrixRotationY(&around, (n > 0 ? 360.f * static_cast<float>(i) / static_cast<float>(n) : 0.f) *
                                             kRadiansPerDegree);
            const D3DXVECTOR3 dir = normalised(transformed({1, 0.001f, 1}, around));
            D3DXVECTOR3 axis;
            const D3DXVECTOR3 upish(0.001f, 1, 0.001f);
            // The axis is the ring's tangent at this point, so turning dir about it tips the
            // band's cross-section without moving its centre.
            D3DXVec3Cross(&axis, &upish, &dir);
            // Bands share half a turn evenly: two stand at 0 and 90 degrees, three at 0, 60 and
            // 120. 180 is left out because it would lie on band 0 again.
            const float tiltAngle = 180.f * static_cast<float>(d) / static_cast<float>(m) * kRadiansPerDegree;
            const D3DXVECTOR3 tilt = normalised(transformed(dir, axisRotation(axis, tiltAngle)));
            // The centre line is half a width outside the radius. With r = 10 and w = 2 it runs at
            // 11, and the flat band covers 10 to 12.
            const D3DXVECTOR3 centre = dir * (r + w / 2);
            BillboardVertex* pair = &bands_[static_cast<size_t>(d)][static_cast<size_t>(i) * 2];
            setVertexPosition(pair[0], centre - tilt * (w / 2));
            setVertexPosition(pair[1], centre + tilt * (w / 2));
            // Alternating u mirrors the picture on every other segment, so neighbouring segments
            // meet without a seam while sharing their vertices.
            const float u = i % 2 == 0 ? 0.f : 1.f;
            pair[0].colour = pair[1].colour = colour;
            pair[0].u = pair[1].u = u;
            pair[0].v = 0;
            pair[1].v = 1;
            // Centres are the same for every band, so the outline is taken from the first one
            // only.
            if (d == 0) outline_.push_back(centre);
        }
    }
}

void RingEffect::update(QZCommonLib::AutonomousObjectList&, float dt) {
    parameter_->update(dt);
    if (parameter_->alpha <= 0) {
        finished_ = true;
        liveness_.end();
    }
}

void RingEffect::onSnapshot() {
    const BasicRingParameter& p = *parameter_;
    D3DXMATRIX scaling, offset, turn, move;
    D3DXMatrixScaling(&scaling, p.scale.x, p.scale.y, p.scale.z);
    D3DXMatrixTranslation(&offset, p.offset.x, p.offset.y, p.offset.z);
    D3DXMatrixRotationY(&turn, p.angle * kRadiansPerDegree);
    D3DXMatrixTranslation(&move, p.position.x, p.position.y, p.position.z);
    // Row-vector order, applied left to right: the offset is not scaled but is turned. An offset
    // of (0, 0, 5) with angle 90 puts the ring 5 units along x from the position.
    world_ = scaling * offset * turn * move;
    alpha_ = p.alpha;
    const QZCommonLib::Texture* texture = p.texture != nullptr ? p.texture->texture() : nullptr;
    texture_ = texture != nullptr ? texture->texture() : nullptr;
    srcBlend_ = p.getSrcBlend();
    destBlend_ = p.getDestBlend();
    snapped_ = true;
}

void RingEffect::drawTranslucent() {
    // A ring whose picture is missing from the store draws nothing.
    if (!snapped_ || bands_.empty() || texture_ == nullptr) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    // Read before the pass opens, so that the caller's mode is put back. The initial value is the
    // fallback if the device cannot report its state.
    DWORD cull = D3DCULL_CCW;
    device->GetRenderState(D3DRS_CULLMODE, &cull);
    {
        BillboardPass pass(*this, 0, destBlend_ == D3DBLEND_ONE, texture_);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
        // Set after the pass is constructed, which is told only whether the blend is additive, so
        // that the parameter's own factors apply.
        device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(srcBlend_));
        device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(destBlend_));
        pass.setAlpha(alpha_);
        pass.setWorld(world_);
        // A strip of 2 * (n + 1) vertices holds 2 * n triangles.
        for (const std::vector<BillboardVertex>& strip : bands_)
            pass.drawStrip(strip.data(), static_cast<UINT>(2 * segments_));
    }
    // The fixed defaults after a blended shape, fog and lighting on.
    device->SetRenderState(D3DRS_CULLMODE, cull);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
}
