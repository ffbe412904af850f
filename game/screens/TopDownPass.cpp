/*
 * Draws textured quads in screen pixels and wraps off-screen drawing in an object whose lifetime
 * marks the pass. The constructor records the device's states and transforms before it binds the
 * target, and the destructor puts them back, so drawing belongs between the two. The camera helper
 * is meant for use inside such a pass, since applying the camera overwrites the view and
 * projection that the pass has saved.
 */
#include "game/screens/TopDownPass.h"

#include "commonlib/3Denv/RenderTarget.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

void mapQuad(const MapRect& at, const MapRect& uv, MapVertex out[4]) {
    constexpr D3DCOLOR kWhite = 0xFFFFFFFF;
    out[0] = {at.left, at.top, 0, 1, kWhite, uv.left, uv.top};
    out[1] = {at.right, at.top, 0, 1, kWhite, uv.right, uv.top};
    out[2] = {at.right, at.bottom, 0, 1, kWhite, uv.right, uv.bottom};
    out[3] = {at.left, at.bottom, 0, 1, kWhite, uv.left, uv.bottom};
}

void drawMapQuad(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture, const MapVertex quad[4]) {
    device->SetTexture(0, texture);
    device->SetFVF(kMapVertexFvf);
    // Two triangles, corners 0-1-2 and 0-2-3. The vertices are read from the caller's memory
    // during the call, so a local array is enough.
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(MapVertex));
    // The texture may itself be a render target, and Direct3D 9 does not allow one to stay bound
    // for sampling while it is drawn into.
    device->SetTexture(0, nullptr);
}

TopDownPass::TopDownPass(IDirect3DDevice9* device, const QZCommonLib::RenderTarget& target) : device_(device) {
    // What the battle's own draws find afterwards is put back at the end.
    saveStates();
    device_->GetTransform(D3DTS_VIEW, &view_);
    device_->GetTransform(D3DTS_PROJECTION, &projection_);
    device_->GetTransform(D3DTS_WORLD, &world_);
    const QZCommonLib::AbstractDX9Wrapper* host = QZCommonLib::AbstractDX9Wrapper::instance();
    if (host != nullptr) {
        hostView_ = host->getViewMatrix();
        hostProjection_ = host->getProjectionMatrix();
    }
    targets_.bind(device_, target.surface(), target.depth());
    const D3DVIEWPORT9 whole{0, 0, kMapPictureSize, kMapPictureSize, 0.f, 1.f};
    // Comes after the bind, because setting a render target in Direct3D 9 resets the viewport.
    device_->SetViewport(&whole);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device_->SetTransform(D3DTS_WORLD, &identity);
}

TopDownPass::~TopDownPass() {
    restoreStates();
    targets_.restore(device_);
    if (QZCommonLib::AbstractDX9Wrapper* host = QZCommonLib::AbstractDX9Wrapper::instance())
        host->setViewProjection(hostView_, hostProjection_);
    // The device transforms are set after the framework's copy, so the device ends with exactly
    // the values read from it in the constructor.
    device_->SetTransform(D3DTS_VIEW, &view_);
    device_->SetTransform(D3DTS_PROJECTION, &projection_);
    device_->SetTransform(D3DTS_WORLD, &world_);
}

void TopDownPass::clear(D3DCOLOR colour) {
    // No rectangles means the whole viewport; depth 1 is the far plane. Asking for stencil makes
    // the call fail if the bound depth surface has no stencil bits.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, colour, 1.f, 0);
}

// Each state set here is in the saved set. One added here must also join the saved lists, or it
// will outlast the pass.
void TopDownPass::setFlatStates() {
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
}

// Values are stored by index, so the restore must walk the same lists. Direct3D 9 state getters do
// not work on a device created as pure.
void TopDownPass::saveStates() {
    for (std::size_t i = 0; i < kPassRenderStates.size(); ++i)
        device_->GetRenderState(kPassRenderStates[i], &savedRenderStates_[i]);
    device_->GetSamplerState(0, D3DSAMP_MAGFILTER, &savedMagFilter_);
    for (std::size_t i = 0; i < kPassStageStates.size(); ++i)
        device_->GetTextureStageState(0, kPassStageStates[i], &savedStageStates_[i]);
}

void TopDownPass::restoreStates() {
    for (std::size_t i = 0; i < kPassRenderStates.size(); ++i)
        device_->SetRenderState(kPassRenderStates[i], savedRenderStates_[i]);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, savedMagFilter_);
    for (std::size_t i = 0; i < kPassStageStates.size(); ++i)
        device_->SetTextureStageState(0, kPassStageStates[i], savedStageStates_[i]);
}

void lookDownOnField(QZCommonLib::AbstractCamera& camera, float height, float viewSize) {
    camera.setOrtho(viewSize, viewSize, 1, 2048);
    // The view runs straight down the y axis, so up cannot be y as well; +z takes its place. With
    // height 2048, the near and far planes of 1 and 2048 take in field heights from 2047 down to
    // 0.
    camera.setLookAt(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, height, 0), D3DXVECTOR3(0, 0, 1));
    camera.updateView();
    camera.apply();
}
