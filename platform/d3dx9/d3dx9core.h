// D3DX sprites and fonts (Windows <d3dx9core.h>): textured screen rectangles
// batched into few draw calls, and cp932 text drawn from a glyph atlas through
// a sprite.
#pragma once

#include "d3dx9math.h"
#include "text_layout.h"  // the DT_ format flags of DrawTextA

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

// ---------------------------------------------------------------- font

#define LF_FACESIZE 32

struct D3DXFONT_DESCA {
    INT Height;
    UINT Width;
    UINT Weight;
    UINT MipLevels;
    BOOL Italic;
    BYTE CharSet;
    BYTE OutputPrecision;
    BYTE Quality;
    BYTE PitchAndFamily;
    CHAR FaceName[LF_FACESIZE];
};

// The GDI text metrics of a font (Windows <wingdi.h>), in pixels.
struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

#define SHIFTJIS_CHARSET 128
#define FW_NORMAL 400

// Text of cp932 bytes drawn with a matched Japanese face (see FontFace): every
// character rasterised once into glyph pages (managed A8R8G8B8 textures) and
// drawn as sprite rectangles. The creator holds one reference.
struct ID3DXFont : IUnknown {
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    // The creation values; FaceName is the name asked for.
    virtual HRESULT GetDescA(D3DXFONT_DESCA* desc) = 0;
    // tmHeight is the cell height, tmAveCharWidth the half-width advance.
    virtual BOOL GetTextMetricsA(TEXTMETRICA* metrics) = 0;
    // Lays count bytes of text out (-1: up to its zero) in rect with the DT_
    // flags of text_layout.h and draws it in color through sprite, whose
    // transform applies and which must be begun (null: the font's own sprite,
    // begun and ended here, alpha blended). DT_CALCRECT draws nothing and sets
    // rect to the text's extent. Glyphs are cut at rect unless DT_NOCLIP.
    // Returns the text's height (DrawText's result), 0 on failure.
    virtual INT DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, RECT* rect, DWORD format,
                          D3DCOLOR color) = 0;
    // The glyph pages are managed: only the font's own sprite hears of these.
    virtual HRESULT OnLostDevice() = 0;
    virtual HRESULT OnResetDevice() = 0;
};
typedef ID3DXFont* LPD3DXFONT;
inline constexpr IID IID_ID3DXFont = {0x44580103, 0, 0, {'d', 'x', 'f', 't', 0, 0, 0, 0}};

// faceName is cp932, at most LF_FACESIZE - 1 bytes are kept. Height 0 takes
// 12 pixels; width 0 keeps the face's own advances, else half-width
// characters advance width and double-byte ones twice that. weight, mipLevels,
// italic, charSet and the rest are kept for GetDescA only. E_FAIL when no
// installed font matches.
HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName,
                        LPD3DXFONT* font);
