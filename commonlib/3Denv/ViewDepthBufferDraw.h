// The view-depth pass: while begun, everything drawn writes its distance from
// the eye, divided by the camera's depth range, into the bound target (the
// DepthBufferTexManager's R32F texture, which the renderer binds and clears
// to 0xFFFFFFFF first). Effect "viewDepth.fxo", technique "RenderViewDepth".
#pragma once

#include "commonlib/3Denv/CFxObjectManager.h"
#include "commonlib/3Denv/IEffectFx.h"

namespace QZCommonLib {

class AbstractCamera;

class ViewDepthBufferDraw : public IEffectFx {
public:
    // Loads the effect; without it (error box shown) begin and end draw nothing
    // of their own and the handles stay null.
    ViewDepthBufferDraw();

    // Installs the pass as the effect hook and starts its pass 0, with g_Zmax
    // the far minus near distance of currentRenderCamera (the renderer hands
    // that camera in too; the pass reads the engine-wide one).
    void begin(AbstractCamera* camera);
    // Ends the pass and removes the hook.
    void end();

    void onLostDevice() override;
    void onResetDevice() override;

    // Hook: g_mWVP := world x the framework's view x projection (committed);
    // g_txScene := the texture; a material hands on its texture.
    void setWorldMatrix(const D3DXMATRIX& world) override;
    void setTexture(IDirect3DBaseTexture9* texture) override;
    void setMaterial(const D3DMATERIAL9& material, bool specular, IDirect3DBaseTexture9* texture) override;

private:
    ID3DXEffect* effect() const { return fx_.effect(); }

    CFxObjectManager fx_;
    D3DXHANDLE technique_ = nullptr;
    D3DXHANDLE scene_ = nullptr;
    D3DXHANDLE worldViewProjection_ = nullptr;
    D3DXHANDLE zMax_ = nullptr;
};

}  // namespace QZCommonLib
