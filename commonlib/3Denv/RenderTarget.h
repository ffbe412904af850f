// A render texture with its own depth-stencil surface, made by create and
// made again from its description after a device reset.
#pragma once

#include <d3d9.h>

namespace QZCommonLib {

class RenderTarget {
public:
    // depthFormat D3DFMT_UNKNOWN: the framework's automatic depth format.
    RenderTarget(UINT width, UINT height, UINT levels, D3DFORMAT format, D3DFORMAT depthFormat = D3DFMT_UNKNOWN);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Releases what it held, then makes the texture, its level 0 and the
    // depth surface on the framework's device; a part that fails is null.
    void create();
    void release();

    IDirect3DTexture9* texture() const { return texture_; }
    IDirect3DSurface9* surface() const { return surface_; }
    IDirect3DSurface9* depth() const { return depth_; }

private:
    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DSurface9* surface_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;
    UINT width_, height_, levels_;
    D3DFORMAT format_, depthFormat_;
};

}  // namespace QZCommonLib
