/*
 * Holds counted references to the bound surfaces between save or bind and restore, so they outlive
 * the pass.
 */
#include "commonlib/3Denv/SavedRenderTargets.h"

#include "commonlib/3Denv/DxUtils.h"

namespace QZCommonLib {

void SavedRenderTargets::save(IDirect3DDevice9* device) {
    release();
    if (FAILED(device->GetRenderTarget(0, &target_))) target_ = nullptr;
    // Fails also when no depth surface is bound; the null then makes restore unbind depth.
    if (FAILED(device->GetDepthStencilSurface(&depth_))) depth_ = nullptr;
    device->GetViewport(&viewport_);
}

void SavedRenderTargets::bind(IDirect3DDevice9* device, IDirect3DSurface9* target, IDirect3DSurface9* depth) {
    // Has to come first, because SetRenderTarget resets the viewport.
    save(device);
    device->SetRenderTarget(0, target);
    device->SetDepthStencilSurface(depth);
}

void SavedRenderTargets::restore(IDirect3DDevice9* device) {
    if (target_ != nullptr) {
        device->SetRenderTarget(0, target_);
        device->SetViewport(&viewport_);  // binding the target made it the whole target
    }
    // Runs even without a kept target, so a restore with nothing saved would unbind the depth
    // surface; held() tells beforehand.
    device->SetDepthStencilSurface(depth_);
    release();
}

void SavedRenderTargets::release() {
    releaseResource(target_);
    releaseResource(depth_);
}

}  // namespace QZCommonLib
