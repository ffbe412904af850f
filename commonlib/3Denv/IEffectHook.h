// The face a render pass installs in the framework for the time it draws
// (AbstractDX9Wrapper::setEffectHook): the world matrices, textures and
// materials that ordinary drawing code sets become parameters of the pass's
// effect instead of fixed-function state. At most one is installed.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

namespace QZCommonLib {

class IEffectHook {
public:
    virtual ~IEffectHook() = default;

    // The world matrix of the next draw; the pass folds it into its constants.
    virtual void setWorldMatrix(const D3DXMATRIX& world) = 0;
    // The Direct3D texture that would have been set on stage 0, or null.
    virtual void setTexture(IDirect3DBaseTexture9* texture) = 0;
    // A material's colours, its specular switch and its texture (null for
    // none), in place of SetMaterial and the material's texture stage.
    virtual void setMaterial(const D3DMATERIAL9& material, bool specular, IDirect3DBaseTexture9* texture) = 0;
    // Kept for the slot order; nothing calls it.
    virtual void reserved() {}
};

// The hook installed in the process-wide framework; null without a framework
// or a hook. Main thread.
IEffectHook* installedEffectHook();

}  // namespace QZCommonLib
