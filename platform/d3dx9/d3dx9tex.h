// D3DX textures and surfaces (Windows <d3dx9tex.h>): textures made from image
// files in memory (DDS with DXT1/3/5, BMP, TGA, PNG, JPG), surface copies
// with filtering and colour key, and surfaces saved as BMP files.
#pragma once

#include <d3d9.h>

#define D3DX_DEFAULT static_cast<UINT>(-1)
#define D3DX_DEFAULT_NONPOW2 static_cast<UINT>(-2)
#define D3DX_FROM_FILE static_cast<UINT>(-3)

#define D3DX_FILTER_NONE 0x00000001u
#define D3DX_FILTER_POINT 0x00000002u
#define D3DX_FILTER_LINEAR 0x00000003u
#define D3DX_FILTER_TRIANGLE 0x00000004u
#define D3DX_FILTER_BOX 0x00000005u
#define D3DX_FILTER_DITHER 0x00080000u

#define D3DXERR_INVALIDDATA static_cast<HRESULT>(0x88760B59)

enum D3DXIMAGE_FILEFORMAT : DWORD {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// A palette colour (Windows <wingdi.h>); the loaders take no palette and
// write none.
struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};

// The size, levels and format stored in the file. D3DXERR_INVALIDDATA for a
// file of unknown kind or a damaged header.
HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT size, D3DXIMAGE_INFO* info);

// A texture of the file: sides 0 or D3DX_DEFAULT round the file's up to powers
// of two, D3DX_DEFAULT_NONPOW2 keeps them; levels 0 or D3DX_DEFAULT make the
// whole chain, D3DX_FROM_FILE the file's; D3DFMT_UNKNOWN takes the file's
// format (one with alpha when a colour key is given). Texels equal to the
// colour key (ARGB, 0 for none) become transparent black before filtering;
// level 0 is filtered to the texture's size with filter, each further level
// taken from the file when it holds it at that size, else from the level
// above with mipFilter. A DXT file loaded at its own size and format keeps its
// blocks. palette is not written. D3DXERR_INVALIDDATA for a damaged file;
// device failures are passed on.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture9** texture);
// The Ex form with every default: the managed pool, no colour key.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                          IDirect3DTexture9** texture);

// Copies srcRect of src (null: all of it) into destRect of dest (null: all),
// filtered to the destination's size, through the colour key as above.
// Render targets are read back through the device.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* dest, const PALETTEENTRY* destPalette, const RECT* destRect,
                                   IDirect3DSurface9* src, const PALETTEENTRY* srcPalette, const RECT* srcRect,
                                   DWORD filter, D3DCOLOR colorKey);

// Writes rect of the surface (null: all of it) to the file (a cp932 name, as
// the program's file names are): D3DXIFF_BMP only, 32 bits a pixel when the
// surface has alpha, else 24. D3DERR_INVALIDCALL for another file format,
// E_FAIL when the file cannot be written.
HRESULT D3DXSaveSurfaceToFileA(LPCSTR file, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY* palette, const RECT* rect);
