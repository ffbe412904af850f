/*
 * Copies the layout of the currently bound surfaces into an off-screen pair, swaps that pair in
 * for a scene, and draws the result as a quad. A successful create comes first, then begin, the
 * scene and end; drawQuad follows end, since a texture cannot be sampled while it is the render
 * target. The viewport taken in create governs all these steps.
 */
#include "commonlib/3Denv/SceneTarget.h"

#include "commonlib/3Denv/DxUtils.h"

namespace QZCommonLib {

// ---------------------------------------------------------------- composite quad

void compositeQuad(float width, float height, ScreenVertex out[4]) {
    // At 800 x 600 hu is 0.000625, so pixel 0 samples the centre of texel 0 and pixel 799 gets
    // 0.999375, the centre of the last one.
    const float hu = 0.5f / width, hv = 0.5f / height;
    screenQuad({0.f, 0.f, width, height}, {hu, hv, 1.f + hu, 1.f + hv}, 0.1f, out);
}

// ---------------------------------------------------------------- the target

bool SceneTarget::create(IDirect3DDevice9* device, Failure* failure) {
    release();
    auto fail = [&](HRESULT result, const char* step) {
        release();
        // A call that succeeds but yields no object is reported as D3DERR_NOTFOUND, so the result
        // is always an error code. failure may be null.
        if (failure != nullptr) *failure = {FAILED(result) ? result : D3DERR_NOTFOUND, step};
        return false;
    };
    IDirect3DSurface9* colour = nullptr;
    HRESULT result = device->GetRenderTarget(0, &colour);
    if (FAILED(result) || colour == nullptr) return fail(result, "GetRenderTarget");
    D3DSURFACE_DESC colourDesc{};
    result = colour->GetDesc(&colourDesc);
    // Only the description is needed; releasing before the check gives the reference back on the
    // failure path too.
    colour->Release();
    if (FAILED(result)) return fail(result, "GetDesc");
    IDirect3DSurface9* depth = nullptr;
    result = device->GetDepthStencilSurface(&depth);
    if (FAILED(result) || depth == nullptr) return fail(result, "GetDepthStencilSurface");
    D3DSURFACE_DESC depthDesc{};
    result = depth->GetDesc(&depthDesc);
    depth->Release();
    if (FAILED(result)) return fail(result, "GetDesc");
    device->GetViewport(&viewport_);

    result = device->CreateTexture(colourDesc.Width, colourDesc.Height, 1, D3DUSAGE_RENDERTARGET, colourDesc.Format,
                                   D3DPOOL_DEFAULT, &texture_, nullptr);
    if (FAILED(result) || texture_ == nullptr) return fail(result, "CreateTexture");
    result = texture_->GetSurfaceLevel(0, &surface_);
    if (FAILED(result) || surface_ == nullptr) return fail(result, "GetSurfaceLevel");
    // TRUE lets the driver discard the depth contents when another surface is bound; begin clears
    // them anyway.
    result = device->CreateDepthStencilSurface(depthDesc.Width, depthDesc.Height, depthDesc.Format,
                                               D3DMULTISAMPLE_NONE, 0, TRUE, &depth_, nullptr);
    if (FAILED(result) || depth_ == nullptr) return fail(result, "CreateDepthStencilSurface");
    return true;
}

void SceneTarget::release() {
    releaseResource(depth_);
    releaseResource(surface_);
    releaseResource(texture_);
}

void SceneTarget::begin(IDirect3DDevice9* device, D3DCOLOR clear) {
    saved_.bind(device, surface_, depth_);
    // Binding set the viewport to the whole target, and Clear touches only the viewport, so this
    // stands between the two.
    device->SetViewport(&viewport_);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clear, 1.f, 0);
}

void SceneTarget::end(IDirect3DDevice9* device) {
    saved_.restore(device);
    // Replaces the viewport that restore put back, the one in force at begin, with the one from
    // create.
    device->SetViewport(&viewport_);
}

void SceneTarget::drawQuad(IDirect3DDevice9* device) const {
    ScreenVertex quad[4];
    compositeQuad(static_cast<float>(viewport_.Width), static_cast<float>(viewport_.Height), quad);
    drawScreenQuad(device, texture_, quad, kQuadBoundProgram);
}

}  // namespace QZCommonLib
