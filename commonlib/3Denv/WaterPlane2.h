// The battle scene's rippling, reflecting water: a square of 2000 x 2000
// units at height 0 under the camera's target, 50 x 50 cells whose heights
// come from the processor's ripple grid and the bob (WaterRipples.h), shaded
// by "water.fxo" with the reflection texture and a normal map. The normal
// map is made each frame on the device from three wave-height textures that
// take turns: each surface draw writes the next heights from the other two.
//
// The wave textures start from "Resource/effect/WaterPlaneTex/wave.bmp",
// which must be 256 x 256 (their depth surface and viewport are that size):
// another size, or no file, shows a message box and the water is not drawn.
// Main thread.
#pragma once

#include "commonlib/3Denv/AbstractWater.h"
#include "commonlib/3Denv/CFxObjectManager.h"
#include "commonlib/3Denv/RenderTarget.h"
#include "commonlib/3Denv/SavedRenderTargets.h"
#include "commonlib/3Denv/WaterRipples.h"

#include <array>
#include <memory>
#include <vector>

namespace QZCommonLib {

class WaterPlane2 : public AbstractWater {
public:
    static constexpr const char* kWaveImage = "Resource/effect/WaterPlaneTex/wave.bmp";
    static constexpr UINT kWaveSide = 256;
    static constexpr UINT kReflectionSide = 1024;

    // Checks the device's shader versions (a message box for each missing
    // one; the water is built all the same), loads the effect and makes the
    // device resources. Needs the framework's device.
    WaterPlane2();
    ~WaterPlane2() override;
    WaterPlane2(const WaterPlane2&) = delete;
    WaterPlane2& operator=(const WaterPlane2&) = delete;

    // A new water surface, as the scene renderer's water-surface maker
    // (Draw3DEnvironment::setWaterSurfaceMaker) takes it.
    static std::unique_ptr<AbstractWater> make();

    // ------------------------------------------------------------ the renderer's face
    // Mode 1 keeps the bound target and depth surface and binds the
    // reflection texture (1024 x 1024) with its depth; 0 binds the kept ones
    // again. Both leave counter-clockwise culling.
    void setPass(int mode) override;
    // Steps the wave textures, makes the normal map and draws the surface,
    // blended, without depth writes, as the framework's effect hook. Nothing
    // without the effect or the wave textures.
    void drawSurface() override;
    // Sets the ripple grid's cell under the position (WaterRippleGrid::stamp)
    // on the square around currentRenderCamera's target.
    void makeRipples(float strength, const D3DXVECTOR3& position) override;
    // Moves the bob, steps the ripple grid (at most 0.02 s) and keeps
    // currentRenderCamera's target, from which the next draw scrolls the
    // surface's texture.
    void update(float seconds) override;
    // The reflection texture in a 256 x 256 square at (500, 0) of the screen.
    void drawOverlay() override;

    // ------------------------------------------------------------ effect hook
    // mWVP := world x currentRenderCamera's view x projection, mWIT := the
    // world's inverse transpose; committed.
    void setWorldMatrix(const D3DXMATRIX& world) override;
    // texWater := the texture.
    void setTexture(IDirect3DBaseTexture9* texture) override;
    // The material's texture as setTexture; mVtxCol := its diffuse colour.
    void setMaterial(const D3DMATERIAL9& material, bool specular, IDirect3DBaseTexture9* texture) override;

    // ------------------------------------------------------------ device loss
    void onLostDevice() override;
    void onResetDevice() override;

    // ------------------------------------------------------------ state
    // The wave texture the next surface draw writes (0, 1, 2), shared by all
    // water surfaces.
    static int waveIndex() { return waveIndex_; }
    int passMode() const { return passMode_; }
    // False when wave.bmp is missing or not 256 x 256: nothing is drawn.
    bool hasWaveTextures() const { return waveSource_ != nullptr; }
    const WaterRippleGrid& ripples() const { return grid_; }
    const WaterBob& bob() const { return bob_; }
    IDirect3DTexture9* reflectionTexture() const { return reflection_.texture(); }
    IDirect3DTexture9* waveTexture(int i) const { return waves_[i].texture(); }
    IDirect3DTexture9* normalTexture() const { return normal_.texture(); }

private:
    ID3DXEffect* effect() const { return fx_.effect(); }

    void checkDeviceCaps() const;
    void loadWaveImage();
    void createResources();
    void createQuadBuffer(IDirect3DDevice9* d);
    void releaseResources();
    void fillSurface();
    // Draws the pretransformed quad into a 256 x 256 target with the effect's
    // pass, which the caller has begun and committed.
    void drawIntoTarget(const RenderTarget& target);
    void waveHeightPass(int index);
    void normalPass(int index);

    int passMode_ = 0;
    WaterBob bob_;
    WaterRippleGrid grid_;

    // The image the wave textures start from (managed, survives a reset).
    IDirect3DTexture9* waveSource_ = nullptr;
    RenderTarget reflection_{kReflectionSide, kReflectionSide, 1, D3DFMT_A8R8G8B8, D3DFMT_D16};
    // What was bound before the reflection pass.
    SavedRenderTargets savedTargets_;
    // Made only with the image they start from.
    std::array<RenderTarget, 3> waves_{{{kWaveSide, kWaveSide, 1, D3DFMT_A8R8G8B8, D3DFMT_D16},
                                        {kWaveSide, kWaveSide, 1, D3DFMT_A8R8G8B8, D3DFMT_D16},
                                        {kWaveSide, kWaveSide, 1, D3DFMT_A8R8G8B8, D3DFMT_D16}}};
    RenderTarget normal_{kWaveSide, kWaveSide, 1, D3DFMT_A8R8G8B8, D3DFMT_D16};
    IDirect3DVertexBuffer9* surfaceBuffer_ = nullptr;
    IDirect3DVertexBuffer9* quadBuffer_ = nullptr;
    // The surface as the next fill writes it; the texture coordinates keep
    // their sums here, since the buffer is write-only.
    std::vector<WaterSurfaceVertex> surface_ = std::vector<WaterSurfaceVertex>(kWaterSurfaceVertices);

    CFxObjectManager fx_;
    D3DXHANDLE technique_ = nullptr;
    D3DXHANDLE worldViewProjection_ = nullptr;
    D3DXHANDLE vertexColour_ = nullptr;
    D3DXHANDLE texWater_ = nullptr;
    D3DXHANDLE cameraPosition_ = nullptr;
    D3DXHANDLE worldInverseTranspose_ = nullptr;
    D3DXHANDLE texHeight0_ = nullptr;
    D3DXHANDLE texHeight1_ = nullptr;
    D3DXHANDLE texHeight_ = nullptr;
    D3DXHANDLE texNormal_ = nullptr;

    D3DXVECTOR3 lastTarget_{0.f, 0.f, 0.f};

    static int waveIndex_;
};

}  // namespace QZCommonLib
