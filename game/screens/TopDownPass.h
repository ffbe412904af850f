// What the whole-battle map's pictures share: the pre-transformed textured
// quad they are drawn with, and a pass that draws into one of the 512 x 512
// map targets from straight above the field, the device's targets and
// transforms put back when it ends.
#pragma once

#include "commonlib/3Denv/SavedRenderTargets.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <array>

namespace QZCommonLib {
class AbstractCamera;
class RenderTarget;
}  // namespace QZCommonLib

// 28 bytes: screen position, rhw, colour, one texture coordinate pair.
struct MapVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(MapVertex) == 28, "the map quads' vertex stride");

constexpr DWORD kMapVertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The side of the map pictures, in pixels.
constexpr int kMapPictureSize = 512;

// A rectangle: left, top, right, bottom.
struct MapRect {
    float left, top, right, bottom;
};

// The quad over at (pixels) with the texture coordinates of uv, opaque
// white, z 0, rhw 1, as a fan from the top left, clockwise.
void mapQuad(const MapRect& at, const MapRect& uv, MapVertex out[4]);
// Draws the quad with the texture on stage 0.
void drawMapQuad(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture, const MapVertex quad[4]);

// While it lives the device draws into the target (with its depth surface
// and the whole 512 x 512 viewport); the bound target, depth surface,
// viewport, the view, projection and world transforms and the render states
// the map pictures change come back when it ends.
class TopDownPass {
public:
    TopDownPass(IDirect3DDevice9* device, const QZCommonLib::RenderTarget& target);
    ~TopDownPass();
    TopDownPass(const TopDownPass&) = delete;
    TopDownPass& operator=(const TopDownPass&) = delete;

    // Clears colour, depth and stencil.
    void clear(D3DCOLOR colour);
    // No depth test or writes, no blending, no lighting, linear
    // magnification, stage 0's colour the texture's times the vertex colour.
    void setFlatStates();

private:
    // The states the map pictures' draws change, saved when the pass begins
    // and put back when it ends.
    static constexpr std::array<D3DRENDERSTATETYPE, 9> kPassRenderStates{
        D3DRS_ZENABLE,  D3DRS_ZWRITEENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_LIGHTING,      D3DRS_ALPHATESTENABLE,
        D3DRS_ALPHAREF, D3DRS_ALPHAFUNC,    D3DRS_CULLMODE,         D3DRS_STENCILENABLE};
    static constexpr std::array<D3DTEXTURESTAGESTATETYPE, 6> kPassStageStates{
        D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};
    void saveStates();
    void restoreStates();

    IDirect3DDevice9* device_;
    std::array<DWORD, kPassRenderStates.size()> savedRenderStates_{};
    DWORD savedMagFilter_ = 0;
    std::array<DWORD, kPassStageStates.size()> savedStageStates_{};
    QZCommonLib::SavedRenderTargets targets_;
    D3DXMATRIX view_, projection_, world_;
    // The framework's own copy of the view and projection (the camera's
    // apply writes it).
    D3DXMATRIX hostView_, hostProjection_;
};

// The camera straight above the field's centre looking down, +z up the
// picture: eye (0, height, 0), up (0, 0, 1), orthographic viewSize x
// viewSize, near 1, far 2048; applied to the device.
void lookDownOnField(QZCommonLib::AbstractCamera& camera, float height, float viewSize);
