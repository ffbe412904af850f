// Render target 0, the depth-stencil surface and the viewport kept while a
// pass draws into another pair, to be bound again when it ends.
#pragma once

#include <d3d9.h>

namespace QZCommonLib {

class SavedRenderTargets {
public:
    SavedRenderTargets() = default;
    ~SavedRenderTargets() { release(); }
    SavedRenderTargets(const SavedRenderTargets&) = delete;
    SavedRenderTargets& operator=(const SavedRenderTargets&) = delete;

    // Keeps the bound pair and the viewport (what was kept before is given
    // back first).
    void save(IDirect3DDevice9* device);
    // Keeps the bound pair and the viewport, then binds target and depth
    // (the viewport is then the whole target).
    void bind(IDirect3DDevice9* device, IDirect3DSurface9* target, IDirect3DSurface9* depth);
    // Binds the kept pair again, with the kept viewport, and gives the
    // references back.
    void restore(IDirect3DDevice9* device);
    // Gives the references back without binding them.
    void release();

    // Whether a render target is kept, to be restored.
    bool held() const { return target_ != nullptr; }

private:
    IDirect3DSurface9* target_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;
    D3DVIEWPORT9 viewport_{};
};

}  // namespace QZCommonLib
