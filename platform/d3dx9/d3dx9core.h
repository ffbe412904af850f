// D3DX sprites and fonts (Windows <d3dx9core.h>): textured screen rectangles
// batched into few draw calls, and cp932 text drawn from a glyph atlas through
// a sprite.
#pragma once

#include "d3dx9math.h"

#include <d3d9.h>
#include <unknwn.h>

// ---------------------------------------------------------------- sprite

// Begin flags. Without D3DXSPRITE_ALPHABLEND the sprite draws opaque.
#define D3DXSPRITE_ALPHABLEND 0x00000010u

// Screen-space sprites. Begin saves the device states it sets and sets them
// for 2D drawing (no depth, culling, lighting or fog; stage 0 modulates the
// texture by the colour; linear filtering, clamped addressing; with
// D3DXSPRITE_ALPHABLEND source-alpha blending and an alpha test dropping
// alpha 0). Draw queues a rectangle; queued rectangles are drawn together at
// the next Flush or End, or earlier when the texture or a blend, alpha-test,
// stage-0 operation or filter state differs from the queued ones, so each
// rectangle is drawn with the states current at its Draw call. End restores
// the saved states. The creator holds one reference; the sprite holds one on
// each queued texture until it is drawn.
struct ID3DXSprite : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // The matrix every vertex is multiplied by (row vectors), identity at creation.
    virtual HRESULT GetTransform(D3DXMATRIX* transform) = 0;
    virtual HRESULT SetTransform(const D3DXMATRIX* transform) = 0;
    // D3DERR_INVALIDCALL when already begun.
    virtual HRESULT Begin(DWORD flags) = 0;
    // Queues srcRect of texture (null: all of it) with its corner at position
    // minus center (null: the origin), both in pixels, through the transform;
    // the texels are tinted by color (ARGB). Texel centres land on pixel
    // centres: a rectangle at (x, y) covers the pixels from x and y on.
    // D3DERR_INVALIDCALL outside Begin/End or without a texture.
    virtual HRESULT Draw(IDirect3DTexture9* texture, const RECT* srcRect, const D3DXVECTOR3* center,
                         const D3DXVECTOR3* position, D3DCOLOR color) = 0;
    virtual HRESULT Flush() = 0;
    // Flushes and restores the device states. D3DERR_INVALIDCALL when not begun.
    virtual HRESULT End() = 0;
    // The sprite holds nothing in the default pool: a begun sprite is ended
    // without drawing what is queued.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXSprite* LPD3DXSPRITE;
inline constexpr IID IID_ID3DXSprite = {0x44580102, 0, 0, {'d', 'x', 's', 'p', 0, 0, 0, 0}};

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, LPD3DXSPRITE* sprite);
