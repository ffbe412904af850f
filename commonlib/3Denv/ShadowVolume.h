// Stencil shadow volumes: an effect built from source held here when the
// device is made. Pass "P0" of technique "TShader" counts, in the stencil,
// the volume faces in front of the scene (front faces up, back faces down,
// in one draw with two-sided stencil); pass "P1" darkens the screen where
// the count is at least 1 with the half-transparent screen quad. The model
// node tree draws the volumes through drawShadowVolumeMesh; nothing in the
// game runs the passes or sets the light direction yet.
#pragma once

#include "commonlib/framework/IUnManagedDeviceClient.h"
#include "commonlib/models/ShadowVolumeGeometry.h"

#include <d3d9.h>
#include <d3dx9effect.h>

namespace QZCommonLib {

// A mesh's shadow volume: triangles of 24-byte vertices (position, normal).
struct ShadowVolumeMesh {
    UINT triangles = 0;
    IDirect3DVertexBuffer9* vertices = nullptr;
    bool skip = false;

    ShadowVolumeMesh() = default;
    // The volume (makeShadowVolume) in a managed buffer on the framework's
    // device; none for a volume of no triangles or one the device refuses,
    // which draws nothing.
    explicit ShadowVolumeMesh(const std::vector<ShadowVolumeVertex>& volume);
    ~ShadowVolumeMesh() { release(); }
    ShadowVolumeMesh(const ShadowVolumeMesh&) = delete;
    ShadowVolumeMesh& operator=(const ShadowVolumeMesh&) = delete;
    void release() {
        if (vertices != nullptr) vertices->Release();
        vertices = nullptr;
    }
};

// An effect kept across device loss.
class D3DXValueHolder : public IUnManagedDeviceClient {
public:
    explicit D3DXValueHolder(ID3DXEffect* effect) : effect_(effect) {}
    ~D3DXValueHolder() override { effect_->Release(); }
    D3DXValueHolder(const D3DXValueHolder&) = delete;
    D3DXValueHolder& operator=(const D3DXValueHolder&) = delete;

    ID3DXEffect* get() const { return effect_; }
    void onLostDevice() override { effect_->OnLostDevice(); }
    void onResetDevice() override { effect_->OnResetDevice(); }

private:
    ID3DXEffect* effect_;
};

// The screen quad of pass P1: the 1024 x 768 screen in 0x7F000000.
struct ShadowVolumeQuadVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
extern const ShadowVolumeQuadVertex shadowVolumeQuad[4];

// The direction, in world space, in which the light of the volumes travels.
extern float shadowVolumeLightDirection[3];

// Builds the effect on the framework's device. A source that does not build
// shows the box "ERROR" with the compiler's text and leaves the volumes off
// (false); the device goes on without them.
bool createShadowVolumeEffect();
void releaseShadowVolumeEffect();
bool isShadowVolumeReady();
// The effect, null when not ready.
ID3DXEffect* shadowVolumeEffect();

// Draws one volume under the current world matrix, the effect's pass begun.
void drawShadowVolumeMesh(const ShadowVolumeMesh& mesh);

// The source the effect is built from (a test builds a broken one through
// createShadowVolumeEffectFrom).
extern const char* const shadowVolumeEffectSource;
bool createShadowVolumeEffectFrom(const char* source);

}  // namespace QZCommonLib
