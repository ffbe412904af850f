// The alpha-blend effect the visual effects draw with ("alphaBlend.fxo",
// technique "RenderAlphaBlendFx"). The effects read the effect and its handles
// from here and run its passes themselves:
//   pass 0  a textured quad or ring, g_vAlpha its opacity, blended as the
//           caller sets it, faded where it nears the scene behind it (soft
//           contact with the view depth in g_txDepth);
//   pass 1  a vertex-coloured shell half-lambert lit from g_vLightDir, alpha
//           from its vertices times g_vAlpha, faded against the view depth
//           as pass 0; it culls front faces (the inside of a sphere shows);
//   pass 2  the same shell with a rim term brightening its silhouette,
//           faded likewise; it culls back faces (the outside shows);
//   pass 3  pass 0 without the depth fade, for billboards after the first
//           layer (they lie over the faded one).
#pragma once

#include "commonlib/3Denv/CFxObjectManager.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ISingleton.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

namespace QZCommonLib {

class AlphaBlendFxManager : public ISingleton<AlphaBlendFxManager>,
                            public IAutoTermination,
                            public IUnManagedDeviceClient {
public:
    // Built on first use: loads the effect (an error box without it; the
    // effect and handles are then null) and sets g_vAlpha 1, g_vLightDir
    // (1, 1, 1, 0) and g_TexUvOffSet (0, 0).
    static AlphaBlendFxManager* getInstance() { return lazyInstance(); }

    ID3DXEffect* getEffect() const { return fx_.effect(); }
    D3DXHANDLE getTechnique() const { return technique_; }
    D3DXHANDLE getWorldViewProjection() const { return worldViewProjection_; }
    D3DXHANDLE getScene() const { return scene_; }
    D3DXHANDLE getAlpha() const { return alpha_; }
    D3DXHANDLE getLightDirection() const { return lightDirection_; }
    D3DXHANDLE getDepth() const { return depth_; }
    D3DXHANDLE getZmax() const { return zMax_; }

    void onLostDevice() override;
    // Also sets g_TexUvOffSet back to (0, 0).
    void onResetDevice() override;

private:
    friend class ISingleton<AlphaBlendFxManager>;
    AlphaBlendFxManager();
    ~AlphaBlendFxManager() override = default;

    void resetUvOffset();

    CFxObjectManager fx_;
    D3DXHANDLE technique_ = nullptr;
    D3DXHANDLE worldViewProjection_ = nullptr;
    D3DXHANDLE scene_ = nullptr;
    D3DXHANDLE alpha_ = nullptr;
    D3DXHANDLE lightDirection_ = nullptr;
    D3DXHANDLE depth_ = nullptr;
    D3DXHANDLE zMax_ = nullptr;
};

}  // namespace QZCommonLib
