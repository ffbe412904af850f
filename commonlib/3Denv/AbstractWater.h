// The battle scene's water surface as the renderer drives it: every frame
// update, then setPass (1) / setPass (0) around the reflection pass (the
// scene drawn mirrored into the water's reflection target), then drawSurface
// in the main pass. While the surface is drawn the water is the framework's
// effect hook, so the world matrix, textures and materials that ordinary
// drawing code sets reach its shader.
#pragma once

#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/3Denv/IEffectHook.h"

#include <d3dx9math.h>

namespace QZCommonLib {

class AbstractWater : public IUnManagedDeviceClient, public IEffectHook {
public:
    ~AbstractWater() override = default;

    // 1: render into the reflection target from now on; 0: back to the
    // target in force before setPass (1).
    virtual void setPass(int mode) = 0;
    // Draws the water surface (in the main pass, after the solid scene).
    virtual void drawSurface() = 0;
    // Disturbs the surface at a world position (at or under the surface).
    virtual void makeRipples(float strength, const D3DXVECTOR3& position) = 0;
    // Advances the ripples, the bob and the surface's scroll by seconds.
    virtual void update(float seconds) = 0;
    // Shows the reflection texture in a corner of the screen.
    virtual void drawOverlay() = 0;
};

}  // namespace QZCommonLib
