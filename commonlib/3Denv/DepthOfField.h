// The depth-of-field post pass ("dof.fxo", technique "RenderDepthOfField"):
// the scene drawn into a texture is shaded onto the back buffer, each pixel
// blurred by how far its view depth (the DepthBufferTexManager texture) lies
// from the camera's target. Passes 0 and 1 take six taps round the pixel,
// passes 2 and 3 (pixel shader 3) twelve in two rings and keep sharp
// foreground from bleeding into the blur behind it; the camera modes differ
// in the focus range they set.
#pragma once

#include "commonlib/3Denv/CFxObjectManager.h"
#include "commonlib/3Denv/IEffectFx.h"

#include <array>

namespace QZCommonLib {

class AbstractCamera;

// The pass's constants for one frame.
struct DofParameters {
    static constexpr int kTaps = 6;
    float zFocus = 0.f;         // focus distance / depth range: the view depth held sharp
    float maxForNear = 0.f;     // blur per unit of view depth in front of the focus
    float maxForFar = 0.f;      // and behind it
    float maxSamplingRadius = 3.f;
    std::array<D3DXVECTOR4, kTaps> taps{};  // unit directions in texels (sin a / W, cos a / H)
    std::array<float, kTaps> distances{};
};

// The focus distance is held at least kMinimumFocusDistance (an eye on its
// target would divide by zero) and the depth range positive.
constexpr float kMinimumFocusDistance = 0.01f;
DofParameters computeDofParameters(float focusDistance, float depthRange, float viewportWidth,
                                   float viewportHeight, float nearFocus, float farFocus);

class DepthOfField : public IEffectFx {
public:
    // Loads the effect (an error box without it: begin and end then only
    // clear and install the hook); mode 3 on a pixel-shader-3 device, else 1.
    // The renderer hands in its camera; the pass reads currentRenderCamera,
    // the camera of the frame being drawn.
    DepthOfField(AbstractCamera* camera, float nearFocus, float farFocus);

    void setFocusRange(float nearFocus, float farFocus);
    // 0..3; without pixel shader 3, 2 and 3 become 1; outside 0..3, 3 on a
    // pixel-shader-3 device and 1 otherwise.
    void setMode(int mode);
    int getMode() const { return mode_; }
    bool isPixelShader3() const { return pixelShader3_; }

    // Installs the pass with the parameters of currentRenderCamera and the
    // current viewport, binds the scene and the view-depth texture and clears
    // the bound target to black; the renderer then draws the scene quad.
    void begin(IDirect3DBaseTexture9* scene);
    void end();

    void onLostDevice() override;
    void onResetDevice() override;

    // The pass draws one quad of its own: ordinary drawing sets nothing.
    void setWorldMatrix(const D3DXMATRIX&) override {}
    void setTexture(IDirect3DBaseTexture9*) override {}
    void setMaterial(const D3DMATERIAL9&, bool, IDirect3DBaseTexture9*) override {}

private:
    ID3DXEffect* effect() const { return fx_.effect(); }
    void updateParameters();

    CFxObjectManager fx_;
    D3DXHANDLE technique_ = nullptr;
    D3DXHANDLE scene_ = nullptr;
    D3DXHANDLE viewDepth_ = nullptr;
    D3DXHANDLE filterTaps_ = nullptr;
    D3DXHANDLE filterDistance_ = nullptr;
    D3DXHANDLE maxForNear_ = nullptr;
    D3DXHANDLE maxForFar_ = nullptr;
    D3DXHANDLE zFocus_ = nullptr;
    D3DXHANDLE maxSamplingRadius_ = nullptr;

    D3DVIEWPORT9 viewport_{};
    float depthRange_ = 0.f;
    float focusDistance_ = 0.f;
    float nearFocus_;
    float farFocus_;
    bool pixelShader3_ = false;
    int mode_ = 1;
};

}  // namespace QZCommonLib
