// The light-space perspective shadow map ("lspsm.fxo", technique
// "RenderShadowMap"): pass 0 writes the casters' and map objects' depth as
// seen from the light into an R32F map fitted to the camera's near view
// volume (LightSpaceFit); pass 1 shades the objects with that map, pass 2 the
// terrain with the map and the projected shadow texture. While begun it is
// the framework's effect hook, so ordinary drawing feeds its parameters.
//
// A frame: begin; beginMapTarget; computeLightSpace; draw the casters;
// endPass; endMapTarget; beginScenePass(camera, projected texture); draw the
// terrain; endPass; beginScenePass(camera, null); draw the objects; endPass;
// end.
#pragma once

#include "commonlib/3Denv/CFxObjectManager.h"
#include "commonlib/3Denv/IEffectFx.h"
#include "commonlib/3Denv/SavedRenderTargets.h"
#include "commonlib/maths/ViewFrustum.h"

#include <vector>

namespace QZCommonLib {

class AbstractCamera;

// What the scene passes light an object with, in the object's own space:
// the direction the light travels (unit), and the eye and the light as
// points.
struct ObjectSpaceLight {
    D3DXVECTOR4 lightDirection;  // w 0
    D3DXVECTOR4 eyePosition;     // w 1
    D3DXVECTOR4 lightPosition;   // w 1
};
ObjectSpaceLight objectSpaceLight(const D3DXMATRIX& world, const D3DXVECTOR3& lightPosition,
                                  const D3DXVECTOR3& eye);

// World to the projected shadow texture's coordinates (u right, v down).
D3DXMATRIX projectedTextureMatrix(const D3DXMATRIX& world, const D3DXMATRIX& view, const D3DXMATRIX& projection);

class CLiSPShadowMap : public IEffectFx {
public:
    // The map is mapSize x mapSize (the option "ShadowMapSize"). Loads the
    // effect and the light settings of "lightinfo.txt", makes the map
    // (error boxes for what cannot be made) and keeps the current viewport
    // as the screen's.
    explicit CLiSPShadowMap(int mapSize);
    ~CLiSPShadowMap() override;

    void begin();
    void end();
    void endPass();

    // The map as render target, with a viewport of the map's size; and back.
    void beginMapTarget();
    void endMapTarget();

    // Fits the light space to the camera and the casters near it, begins
    // pass 0 and clears the map to white (the far plane); the casters and
    // map objects whose spheres meet the returned frustum are then drawn.
    const ViewFrustum& computeLightSpace(const D3DXVECTOR3& lightPosition, AbstractCamera* camera,
                                         const std::vector<D3DXVECTOR3>& casters);

    // Pass 2 with a projected shadow texture (the terrain), else pass 1.
    void beginScenePass(AbstractCamera* camera, IDirect3DTexture9* projectedShadow);

    // The projected shadow's view and projection (kept by address).
    void setProjectedShadow(const D3DXMATRIX* view, const D3DXMATRIX* projection);
    void setFogColor(const float colour[4]);

    // The map in the screen rectangle 500..756 x 0..256.
    void drawMapView();

    void onLostDevice() override;
    void onResetDevice() override;

    void setWorldMatrix(const D3DXMATRIX& world) override;
    void setTexture(IDirect3DBaseTexture9* texture) override;
    void setMaterial(const D3DMATERIAL9& material, bool specular, IDirect3DBaseTexture9* texture) override;

    int getMapSize() const { return mapSize_; }
    IDirect3DTexture9* getMapTexture() const { return map_; }
    const D3DXMATRIX& getLightView() const { return lightView_; }
    const D3DXMATRIX& getLightProjection() const { return lightProjection_; }
    const std::vector<D3DXVECTOR3>& getFocusPoints() const { return focusPoints_; }
    bool isBegun() const { return begun_; }
    // The loaded "lspsm.fxo"; null when it did not load.
    ID3DXEffect* effect() const { return fx_.effect(); }

private:
    void makeMap();
    void releaseMap();

    int mapSize_;
    CFxObjectManager fx_;
    D3DXHANDLE technique_ = nullptr;
    D3DXHANDLE wvp_ = nullptr, lightWvp_ = nullptr, scene_ = nullptr, shadow_ = nullptr, lightDir_ = nullptr;
    D3DXHANDLE zMax_ = nullptr, fogColor_ = nullptr, diffuseColor_ = nullptr, ambientColor_ = nullptr;
    D3DXHANDLE specularColor_ = nullptr, diffuseMaterial_ = nullptr, ambientMaterial_ = nullptr;
    D3DXHANDLE specularMaterial_ = nullptr, emissiveMaterial_ = nullptr, specularPower_ = nullptr;
    D3DXHANDLE world_ = nullptr, fog_ = nullptr, lightPower_ = nullptr, lightInShadowPower_ = nullptr;
    D3DXHANDLE eyePos_ = nullptr, lightPos_ = nullptr, projShadow_ = nullptr, wvpt_ = nullptr;
    D3DXHANDLE textured_ = nullptr;

    IDirect3DTexture9* map_ = nullptr;
    IDirect3DSurface9* mapSurface_ = nullptr;
    IDirect3DSurface9* mapDepth_ = nullptr;
    SavedRenderTargets savedTargets_;
    D3DVIEWPORT9 screenViewport_{};

    D3DXMATRIX lightView_;
    D3DXMATRIX lightProjection_;
    const D3DXMATRIX* projectedView_ = nullptr;
    const D3DXMATRIX* projectedProjection_ = nullptr;
    D3DXVECTOR3 lightPosition_{0, 0, 0};
    AbstractCamera* camera_ = nullptr;
    std::vector<D3DXVECTOR3> focusPoints_;
    D3DXVECTOR4 fogColour_{0.6627451f, 0.7176471f, 0.8509804f, 1.f};
    bool begun_ = false;
    ViewFrustum lightFrustum_{};
    IDirect3DTexture9* projectedShadow_ = nullptr;
};

}  // namespace QZCommonLib
