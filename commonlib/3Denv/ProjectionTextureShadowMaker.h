// The projected shadow texture ("ProjTexShadow.fxo", technique
// "ProjTexShadow"): the casters and map objects in the 256 x 256 square
// round the camera's target, seen straight along the light from above it
// (orthographic), drawn in the shadow colour over white. The terrain pass of
// the shadow map lays it over the ground.
#pragma once

#include "commonlib/3Denv/CFxObjectManager.h"
#include "commonlib/3Denv/IEffectFx.h"
#include "commonlib/3Denv/RenderTarget.h"
#include "commonlib/3Denv/SavedRenderTargets.h"
#include "commonlib/maths/ViewFrustum.h"

#include <memory>

namespace QZCommonLib {

class AbstractCamera;

// The view of the projected texture: from target + lightOffset to target.
// A light straight above the target takes +z as the picture's up, where
// (0, 1, 0) would be along the view.
D3DXMATRIX projectedShadowView(const D3DXVECTOR3& target, const D3DXVECTOR3& lightOffset);

class ProjectionTextureShadowMaker : public IEffectFx {
public:
    static constexpr float kExtent = 256.f;

    // The light position is copied now and not followed afterwards.
    ProjectionTextureShadowMaker(int width, int height, const float* lightPosition, AbstractCamera* camera);

    // Binds the texture (cleared white, depth 1), starts the pass and
    // installs the hook, with the view moved to the camera's target.
    void begin();
    // Rebinds what was bound before, ends the pass, removes the hook.
    void end();

    IDirect3DTexture9* shadowTexture() const { return target_.texture(); }
    const D3DXMATRIX& orthoProjection();
    const D3DXMATRIX& getView() const { return view_; }
    const ViewFrustum& getFrustum() const { return frustum_; }
    const D3DXVECTOR3& getEye() const { return eye_; }
    void setCamera(AbstractCamera* camera) { camera_ = camera; }

    void onLostDevice() override;
    void onResetDevice() override;

    void setWorldMatrix(const D3DXMATRIX& world) override;
    void setTexture(IDirect3DBaseTexture9* texture) override;
    void setMaterial(const D3DMATERIAL9& material, bool specular, IDirect3DBaseTexture9* texture) override;

private:
    ID3DXEffect* effect() const { return fx_.effect(); }
    void updateView();

    RenderTarget target_;
    SavedRenderTargets savedTargets_;
    CFxObjectManager fx_;
    D3DXHANDLE technique_ = nullptr;
    D3DXHANDLE scene_ = nullptr;
    D3DXHANDLE lightWvp_ = nullptr;
    D3DXHANDLE shadowColour_ = nullptr;
    D3DXHANDLE textured_ = nullptr;
    D3DXVECTOR3 eye_{0, 0, 0};
    D3DXVECTOR3 lightOffset_;
    D3DXMATRIX view_;
    D3DXMATRIX projection_;
    ViewFrustum frustum_{};
    AbstractCamera* camera_;
};

}  // namespace QZCommonLib
