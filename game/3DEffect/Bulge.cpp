/*
 * Grows and then shrinks one square of light and draws it with the fixed-function pipeline.
 * update() moves size_, onSnapshot() copies it to drawnSize_, and drawTranslucent() reads that
 * copy beside the position and side set at construction.
 */
#include "game/3DEffect/Bulge.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/3DEffect/BillboardFacing.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/PowderMagazine.h"

#include <algorithm>

using QZCommonLib::AbstractDX9Wrapper;

Bulge::Bulge(ICommandUnit*, const D3DXVECTOR3& position, int32_t side, const Swell& swell)
    : position_(position), side_(side), swell_(swell) {}

void Bulge::update(QZCommonLib::AutonomousObjectList&, float dt) {
    age_ += dt;
    // Tests the size the previous update left, so the peak is kept for one snapshot. From 2 with
    // growRate 32, peakSize 10 and dt 0.125 the sizes are 6, 10, then smaller. If maxSize lies
    // below peakSize the turn does not come and kLifetime ends the glow.
    if (!shrinking_ && size_ >= swell_.peakSize) shrinking_ = true;
    if (shrinking_) {
        size_ = std::max(size_ - dt * swell_.shrinkRate, 0.f);
    } else {
        size_ = std::min(size_ + dt * swell_.growRate, swell_.maxSize);
    }
    finished_ = size_ <= 0 || age_ >= kLifetime;
}

void Bulge::drawTranslucent() {
    QZCommonLib::Material* picture = magazine->beamTextures.at(side_ == 1 ? 1 : 2);
    if (picture == nullptr) return;
    const float h = drawnSize_ / 2;
    // Strip order. The picture lies on its side: v runs along x and u runs downward.
    const BillboardVertex quad[4] = {{-h, h, 0, 0xFFFFFFFF, 0, 0},
                                     {h, h, 0, 0xFFFFFFFF, 0, 1},
                                     {-h, -h, 0, 0xFFFFFFFF, 1, 0},
                                     {h, -h, 0, 0xFFFFFFFF, 1, 1}};
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    picture->apply(D3DTOP_MODULATE2X);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, position_.x, position_.y, position_.z);
    // The square looks along -z, so it is turned to the viewer about its own centre before it is
    // moved into place.
    AbstractDX9Wrapper::instance()->setWorldMatrix(facingRotation(D3DXVECTOR3(0, 0, -1), towardsViewer()) * move);
    device->SetFVF(kBillboardFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(BillboardVertex));
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}
