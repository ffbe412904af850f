// The off-screen target a 3D scene is drawn into before it is copied to the
// back buffer (or shaded onto it by a post pass): a colour texture and a
// depth-stencil surface of the sizes and formats of the render target and
// depth surface bound when it is made, with the viewport in force then.
#pragma once

#include "commonlib/3Denv/SavedRenderTargets.h"
#include "commonlib/3Denv/ScreenQuad.h"

#include <d3d9.h>

namespace QZCommonLib {

// The quad over a width x height viewport at depth 0.1; each pixel samples
// half a texel inward from its corner, so the coordinates run from 0.5 / W
// to 1 + 0.5 / W (and so in v).
void compositeQuad(float width, float height, ScreenVertex out[4]);

class SceneTarget {
public:
    // What create reports when a step fails.
    struct Failure {
        HRESULT result;
        const char* step;  // the device call that failed
    };

    SceneTarget() = default;
    ~SceneTarget() { release(); }
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Releases what it held, then makes the texture, its level 0 and the
    // depth surface from the bound pair and keeps the current viewport.
    // Every step is checked: on a failure nothing is kept, the result and
    // the step are returned, and ready() stays false.
    bool create(IDirect3DDevice9* device, Failure* failure);
    void release();
    bool ready() const { return texture_ != nullptr; }

    // Binds the target and its depth (the bound pair kept), sets the kept
    // viewport and clears colour (to clear) and depth (to 1).
    void begin(IDirect3DDevice9* device, D3DCOLOR clear);
    // The kept viewport and the pair bound before begin.
    void end(IDirect3DDevice9* device);

    // The texture on the kept viewport of the bound target, unlit and
    // unblended (stage 0 the texture alone, stage 1 off); texture 0 is
    // none afterwards.
    void drawQuad(IDirect3DDevice9* device) const;

    IDirect3DTexture9* texture() const { return texture_; }
    const D3DVIEWPORT9& viewport() const { return viewport_; }

private:
    IDirect3DTexture9* texture_ = nullptr;
    IDirect3DSurface9* surface_ = nullptr;
    IDirect3DSurface9* depth_ = nullptr;
    D3DVIEWPORT9 viewport_{};
    SavedRenderTargets saved_;
};

}  // namespace QZCommonLib
