/*
 * Makes, drops and remakes the float render texture and depth surface that view depth is drawn
 * into. create fixes the size from the framework's present parameters, and makeResources works
 * from that stored size, both then and after a device reset. Default-pool resources block a reset,
 * so the lost call releases what the reset call builds again.
 */
#include "commonlib/3Denv/DepthBufferTexManager.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <dxerr.h>

namespace QZCommonLib {

namespace {

const char* const source = ".\\3Denv\\DepthBufferTexManager";

}  // namespace

DepthBufferTexManager::~DepthBufferTexManager() { releaseResources(); }

void DepthBufferTexManager::create() {
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr) return;
    width_ = static_cast<int>(framework->getPresentParameters().BackBufferWidth);
    height_ = static_cast<int>(framework->getPresentParameters().BackBufferHeight);
    makeResources();
}

void DepthBufferTexManager::makeResources() {
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    // Zero sizes mean create has not run yet, so a reset before it makes nothing.
    if (framework == nullptr || width_ <= 0 || height_ <= 0) return;
    // Releasing first lets this run again over live resources without leaking them.
    releaseResources();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const auto width = static_cast<UINT>(width_);
    const auto height = static_cast<UINT>(height_);
    HRESULT result = checkDeviceFormat(device, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, format_);
    if (FAILED(result)) showSourceErrorBox(DXGetErrorDescriptionA(result), source, 148);
    result = device->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, format_, D3DPOOL_DEFAULT, &texture_,
                                   nullptr);
    if (FAILED(result)) {
        texture_ = nullptr;
        showSourceErrorBox(DXGetErrorDescriptionA(result), source, 163);
    }
    // GetSurfaceLevel adds a reference, which releaseResources gives back separately from the
    // texture's.
    if (texture_ != nullptr && FAILED(texture_->GetSurfaceLevel(0, &surface_))) surface_ = nullptr;
    result = device->CreateDepthStencilSurface(width, height, framework->getPresentParameters().AutoDepthStencilFormat, D3DMULTISAMPLE_NONE, 0,
                                               TRUE, &depth_, nullptr);
    if (FAILED(result)) {
        depth_ = nullptr;
        showSourceErrorBox(DXGetErrorDescriptionA(result), source, 183);
    }
}

void DepthBufferTexManager::releaseResources() {
    releaseResource(surface_);
    releaseResource(texture_);
    releaseResource(depth_);
}

void DepthBufferTexManager::onLostDevice() { releaseResources(); }

void DepthBufferTexManager::onResetDevice() { makeResources(); }

}  // namespace QZCommonLib
