// The render-state switch of the translucent effects: puts the framework's
// device into the blended state they draw in and back into fixed defaults,
// and runs the passes of the shared alpha-blend effect. Main thread only.
//
// The usual sequence of a blended part: beginEffectPass (pass 0), beginBlend
// with the part's default additive flag, the depth texture, g_vAlpha and
// g_txScene, then per quad g_mWVP, an optional setAdditive, CommitChanges and
// the draw; at the end endBlend and endEffectPass.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>

namespace QZCommonLib {
class AlphaBlendFxManager;
}

class AlphaBlendSetter {
public:
    // Saves fog and lighting, then: no fog, no lighting, no culling, blending
    // source alpha onto one (additive) or inverse source alpha, no z writes
    // (z tests stay: effects hide behind nearer geometry but not each other);
    // stage 0 colour and alpha MODULATE2X (additive) or MODULATE of texture and
    // diffuse.
    virtual void beginBlend(bool additive);
    // The destination factor alone: one when additive, else inverse source alpha.
    virtual void setAdditive(bool additive);
    // Z writes on, blending off, fog and lighting as saved by the last
    // beginBlend (off for a setter that never began), the blend factors,
    // culling and stage 0 operations to their fixed defaults.
    virtual void endBlend();
    // Technique "RenderAlphaBlendFx", Begin without state saving, the pass,
    // and g_Zmax = far - near of the current camera. Does nothing when the
    // effect did not load.
    virtual void beginEffectPass(ID3DXEffect* effect, QZCommonLib::AlphaBlendFxManager* manager, UINT pass);
    // EndPass then End; nothing for a null effect.
    virtual void endEffectPass(ID3DXEffect* effect);

protected:
    ~AlphaBlendSetter() = default;

    uint32_t savedFogEnable = 0;
    uint32_t savedLighting = 0;
};
