// The shared view-depth target: an R32F render texture of the back buffer's
// size with a depth-stencil surface of its own. The view-depth pass draws into
// it; the depth of field and the visual effects read its texture.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <d3d9.h>

namespace QZCommonLib {

class DepthBufferTexManager : public ISingleton<DepthBufferTexManager>,
                              public IAutoTermination,
                              public IUnManagedDeviceClient {
public:
    // Built on first use; holds nothing until create.
    static DepthBufferTexManager* getInstance() { return lazyInstance(); }

    // Takes the framework's back-buffer size and makes the resources. A
    // resource that cannot be made shows an error box; the others are kept.
    void create();

    void onLostDevice() override;
    void onResetDevice() override;

    // Null where creation failed (or before create).
    IDirect3DTexture9* getTexture() const { return texture_; }
    IDirect3DSurface9* getSurface() const { return surface_; }
    IDirect3DSurface9* getDepthSurface() const { return depth_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    D3DFORMAT getFormat() const { return format_; }

private:
    friend class ISingleton<DepthBufferTexManager>;
    DepthBufferTexManager() = default;
    ~DepthBufferTexManager() override;

    void makeResources();
    void releaseResources();

    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DSurface9* surface_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    D3DFORMAT format_ = D3DFMT_R32F;
};

}  // namespace QZCommonLib
