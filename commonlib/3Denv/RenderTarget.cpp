/*
 * Makes and frees a default-pool render texture, its top surface and a matching depth surface from
 * a description fixed at construction. Such resources must be released before a device reset and
 * created again after it.
 */
#include "commonlib/3Denv/RenderTarget.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

namespace QZCommonLib {

RenderTarget::RenderTarget(UINT width, UINT height, UINT levels, D3DFORMAT format, D3DFORMAT depthFormat)
    : width_(width), height_(height), levels_(levels), format_(format), depthFormat_(depthFormat) {}

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::create() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    // Returns before the release, so without a device what is already held stays.
    if (device == nullptr || framework == nullptr) return;
    release();
    if (FAILED(device->CreateTexture(width_, height_, levels_, D3DUSAGE_RENDERTARGET, format_, D3DPOOL_DEFAULT,
                                     &texture_, nullptr)))
        texture_ = nullptr;
    if (texture_ != nullptr && FAILED(texture_->GetSurfaceLevel(0, &surface_))) surface_ = nullptr;
    // Looked up at each create, so a changed automatic format is picked up after a reset.
    const D3DFORMAT depthFormat =
        depthFormat_ != D3DFMT_UNKNOWN ? depthFormat_ : framework->getPresentParameters().AutoDepthStencilFormat;
    // Attempted even if the texture failed. No multisampling, to match the texture's surface;
    // FALSE keeps the depth contents when another depth surface is bound.
    if (FAILED(device->CreateDepthStencilSurface(width_, height_, depthFormat, D3DMULTISAMPLE_NONE, 0, FALSE, &depth_,
                                                 nullptr)))
        depth_ = nullptr;
}

void RenderTarget::release() {
    releaseResource(surface_);
    releaseResource(texture_);
    releaseResource(depth_);
}

}  // namespace QZCommonLib
