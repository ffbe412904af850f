// The D3DX texture and surface functions over the image readers, the pixel
// codec and the device's LockRect (IDirect3DTexture9 / IDirect3DSurface9).
#include "d3dx9tex.h"

#include "image_data.h"
#include "image_ops.h"
#include "pixel_codec.h"

#include <nativepath.h>

#include <algorithm>
#include <fstream>
#include <span>

using namespace platform::d3dx;

namespace {

// Turns image files in memory into textures, copies between surfaces and saves surfaces as BMP,
// with ARGB texels in an ImageLevel as the common form between the steps. A file or a locked
// surface is decoded into that form, the rectangle, colour key and filter are applied to it, and
// writeTexels or writeBmp converts the result. A file's DXT blocks are the exception: they travel
// beside the texels and are copied unchanged when size, format and colours all stay the same. No
// state is kept between calls.
std::span<const uint8_t> bytesOf(LPCVOID data, UINT size) {
    return {static_cast<const uint8_t*>(data), size};
}

// The casts convert nothing, so ImageInfo has to use the same numbers as D3DFORMAT and
// D3DXIMAGE_FILEFORMAT.
void fillInfo(const ImageInfo& from, D3DXIMAGE_INFO* to) {
    *to = {from.width,
           from.height,
           1,
           from.mipLevels,
           static_cast<D3DFORMAT>(from.format),
           D3DRTYPE_TEXTURE,
           static_cast<D3DXIMAGE_FILEFORMAT>(from.fileFormat)};
}

// The texture format for the file's: the same where the device holds it,
// else the nearest 32-bit one; with a colour key, one that has alpha.
D3DFORMAT textureFormat(D3DFORMAT requested, uint32_t fileFormat, bool colourKey) {
    // An explicit request wins even when a colour key is given and the format has no alpha to show
    // it.
    if (requested != D3DFMT_UNKNOWN) return requested;
    if (knownPixelFormat(fileFormat) && (!colourKey || formatHasAlpha(fileFormat)))
        return static_cast<D3DFORMAT>(fileFormat);
    // One bit of alpha is enough here, since a keyed texel is fully transparent and the others are
    // opaque. Other formats that cannot hold the key end up as A8R8G8B8.
    if ((fileFormat == fmt::R5G6B5 || fileFormat == fmt::X1R5G5B5) && colourKey) return D3DFMT_A1R5G5B5;
    if (!colourKey && (fileFormat == fmt::R8G8B8 || fileFormat == fmt::X8B8G8R8)) return D3DFMT_X8R8G8B8;
    return D3DFMT_A8R8G8B8;
}

HRESULT writeLevel(IDirect3DTexture9* texture, UINT level, D3DFORMAT format, const ImageLevel& texels) {
    D3DLOCKED_RECT locked;
    HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr)) return hr;
    auto* dest = static_cast<uint8_t*>(locked.pBits);
    // Blocks take precedence over argb and are copied without a look at format, so the caller must
    // pass them only for a texture of the same DXT format. A height of 64 gives 16 rows of blocks,
    // a height of 2 still gives 1. The destination advances by Pitch, which may be larger than a
    // row's bytes.
    if (!texels.blocks.empty()) {
        // The file's own DXT blocks, row of blocks by row of blocks.
        const size_t rows = (texels.height + 3) / 4, rowBytes = texels.blocks.size() / rows;
        for (size_t row = 0; row < rows; ++row)
            std::copy_n(texels.blocks.data() + row * rowBytes, rowBytes, dest + row * locked.Pitch);
    } else if (!writeTexels(format, texels.width, texels.height, texels.argb, dest,
                            static_cast<size_t>(locked.Pitch))) {
        hr = D3DERR_INVALIDCALL;
    }
    texture->UnlockRect(level);
    return hr;
}

// A surface's texels; render targets are copied into memory first
// (GetRenderTargetData), since they cannot be locked.
HRESULT readSurface(IDirect3DSurface9* surface, ImageLevel& out, D3DFORMAT& format) {
    D3DSURFACE_DESC desc;
    HRESULT hr = surface->GetDesc(&desc);
    if (FAILED(hr)) return hr;
    format = desc.Format;
    IDirect3DSurface9* source = surface;
    IDirect3DSurface9* copy = nullptr;
    // GetRenderTargetData needs a system-memory surface of the same size and format as its target,
    // so the copy is made from desc.
    if (desc.Usage & D3DUSAGE_RENDERTARGET) {
        IDirect3DDevice9* device = nullptr;
        if (FAILED(hr = surface->GetDevice(&device))) return hr;
        hr = device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                 nullptr);
        if (SUCCEEDED(hr)) hr = device->GetRenderTargetData(surface, copy);
        // Released before the result is checked, so the reference from GetDevice is given back on
        // both paths.
        device->Release();
        if (FAILED(hr)) {
            if (copy) copy->Release();
            return hr;
        }
        source = copy;
    }
    D3DLOCKED_RECT locked;
    hr = source->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    if (SUCCEEDED(hr)) {
        out.width = desc.Width;
        out.height = desc.Height;
        if (!readTexels(desc.Format, desc.Width, desc.Height, static_cast<const uint8_t*>(locked.pBits),
                        static_cast<size_t>(locked.Pitch), out.argb))
            hr = D3DERR_INVALIDCALL;
        source->UnlockRect();
    }
    if (copy) copy->Release();
    return hr;
}

// The rectangle's texels, or false when it does not lie inside the level.
bool cut(const ImageLevel& from, const RECT* rect, ImageLevel& out) {
    // Without a rectangle the whole level is copied, blocks included; with one, only size and argb
    // are filled.
    if (!rect) {
        out = from;
        return true;
    }
    // The signs are tested before the casts to unsigned. Empty and reversed rectangles are refused
    // too, so a cut has at least one texel.
    if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
        static_cast<uint32_t>(rect->right) > from.width || static_cast<uint32_t>(rect->bottom) > from.height)
        return false;
    out.width = static_cast<uint32_t>(rect->right - rect->left);
    out.height = static_cast<uint32_t>(rect->bottom - rect->top);
    out.argb.resize(static_cast<size_t>(out.width) * out.height);
    // For a level 8 wide and the rectangle (2, 1) to (5, 3), the output is 3 by 2 and its rows
    // start at texels 10 and 18.
    for (uint32_t y = 0; y < out.height; ++y)
        std::copy_n(&from.argb[(static_cast<size_t>(rect->top) + y) * from.width + rect->left], out.width,
                    &out.argb[static_cast<size_t>(y) * out.width]);
    return true;
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT size, D3DXIMAGE_INFO* info) {
    if (!data || size == 0 || !info) return D3DERR_INVALIDCALL;
    ImageInfo read;
    if (!readImageInfo(bytesOf(data, size), read)) return D3DXERR_INVALIDDATA;
    fillInfo(read, info);
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY*, IDirect3DTexture9** texture) {
    if (!device || !data || size == 0 || !texture) return D3DERR_INVALIDCALL;
    *texture = nullptr;
    Image image;
    if (!decodeImage(bytesOf(data, size), image)) return D3DXERR_INVALIDDATA;
    const ImageInfo& info = image.info;
    const uint32_t w = textureSide(width, info.width), h = textureSide(height, info.height);
    const uint32_t levels = textureLevels(mipLevels, w, h, info.mipLevels);
    const D3DFORMAT texFormat = textureFormat(format, info.format, colorKey != 0);
    // Blocks can be kept only if nothing touches the texels: a new size, another format or a
    // colour key needs them decoded.
    const bool keepBlocks = texFormat == info.format && fmt::isDxt(info.format) && colorKey == 0 &&
                            w == info.width && h == info.height;

    IDirect3DTexture9* made = nullptr;
    HRESULT hr = device->CreateTexture(w, h, levels, usage, texFormat, pool, &made, nullptr);
    if (FAILED(hr)) return hr;

    // The finished texels of the previous level, already keyed and filtered, from which a level
    // the file lacks is made.
    ImageLevel above;
    for (UINT level = 0; level < levels && SUCCEEDED(hr); ++level) {
        // The shorter side stays at 1 once it runs out: level 7 of a 256 by 64 texture is 2 by 1.
        const uint32_t lw = std::max(w >> level, 1u), lh = std::max(h >> level, 1u);
        // A file level counts only at the exact size. If a 100 by 100 file becomes a 128 by 128
        // texture, its 50 by 50 level does not fit the 64 by 64 one, which is then made from the
        // level above.
        const bool fileLevel = level < image.levels.size() && image.levels[level].width == lw &&
                               image.levels[level].height == lh;
        ImageLevel texels;
        if (keepBlocks && fileLevel) {
            texels = image.levels[level];
        } else if (level == 0 || fileLevel) {
            ImageLevel keyed = image.levels[fileLevel ? level : 0];
            // writeLevel prefers blocks, so they must not stay beside texels that are about to
            // change.
            keyed.blocks.clear();
            // Keyed before filtering, because blending with neighbours would change the key colour
            // and it would no longer match.
            applyColourKey(keyed.argb, colorKey);
            texels = resample(keyed, lw, lh, filter);
        } else {
            texels = resample(above, lw, lh, mipFilter);
        }
        hr = writeLevel(made, level, texFormat, texels);
        above = std::move(texels);
        // These blocks have the size of the level just written and must not reach the next,
        // smaller one.
        above.blocks.clear();
    }
    // The caller's pointer is still null here, so the half-filled texture has no other owner.
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    // Describes the file, not the texture, whose size and format may differ.
    if (srcInfo) fillInfo(info, srcInfo);
    *texture = made;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                          IDirect3DTexture9** texture) {
    return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, texture);
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface9* dest, const PALETTEENTRY*, const RECT* destRect,
                                   IDirect3DSurface9* src, const PALETTEENTRY*, const RECT* srcRect, DWORD filter,
                                   D3DCOLOR colorKey) {
    if (!dest || !src) return D3DERR_INVALIDCALL;
    ImageLevel whole, part;
    D3DFORMAT srcFormat;
    HRESULT hr = readSurface(src, whole, srcFormat);
    if (FAILED(hr)) return hr;
    if (!cut(whole, srcRect, part)) return D3DERR_INVALIDCALL;
    // Keyed texels are written to the destination as transparent black; they do not leave its old
    // pixels showing.
    applyColourKey(part.argb, colorKey);

    D3DSURFACE_DESC desc;
    if (FAILED(hr = dest->GetDesc(&desc))) return hr;
    const RECT all = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    const RECT& to = destRect ? *destRect : all;
    ImageLevel target;
    target.width = desc.Width;
    target.height = desc.Height;
    target.argb.assign(static_cast<size_t>(desc.Width) * desc.Height, 0);
    ImageLevel check;
    // Only the bounds test is wanted and check is not used further. It runs before the lock, so
    // this return has nothing to unlock.
    if (!cut(target, &to, check)) return D3DERR_INVALIDCALL;
    const bool partial = to.left != 0 || to.top != 0 || to.right != all.right || to.bottom != all.bottom;

    // The whole surface is rewritten (DXT blocks cannot be written in part):
    // a partial copy keeps what lies outside the rectangle.
    D3DLOCKED_RECT locked;
    if (FAILED(hr = dest->LockRect(&locked, nullptr, 0))) return hr;
    auto* bits = static_cast<uint8_t*>(locked.pBits);
    // target starts out all zero, so without this read a partial copy would blank everything
    // outside the rectangle. A full copy skips it, as each texel is replaced.
    if (partial && !readTexels(desc.Format, desc.Width, desc.Height, bits, static_cast<size_t>(locked.Pitch),
                               target.argb)) {
        dest->UnlockRect();
        return D3DERR_INVALIDCALL;
    }
    const ImageLevel scaled =
        resample(part, static_cast<uint32_t>(to.right - to.left), static_cast<uint32_t>(to.bottom - to.top), filter);
    // In a destination 256 wide, a rectangle starting at (10, 20) gets its first row at texel 20 *
    // 256 + 10 = 5130.
    for (uint32_t y = 0; y < scaled.height; ++y)
        std::copy_n(&scaled.argb[static_cast<size_t>(y) * scaled.width], scaled.width,
                    &target.argb[(static_cast<size_t>(to.top) + y) * target.width + to.left]);
    if (!writeTexels(desc.Format, desc.Width, desc.Height, target.argb, bits, static_cast<size_t>(locked.Pitch)))
        hr = D3DERR_INVALIDCALL;
    dest->UnlockRect();
    return hr;
}

HRESULT D3DXSaveSurfaceToFileA(LPCSTR file, D3DXIMAGE_FILEFORMAT format, IDirect3DSurface9* surface,
                               const PALETTEENTRY*, const RECT* rect) {
    if (!file || !surface || format != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
    ImageLevel whole, part;
    D3DFORMAT surfaceFormat;
    HRESULT hr = readSurface(surface, whole, surfaceFormat);
    if (FAILED(hr)) return hr;
    if (!cut(whole, rect, part)) return D3DERR_INVALIDCALL;
    const std::vector<uint8_t> bmp = writeBmp(part.width, part.height, part.argb, formatHasAlpha(surfaceFormat));
    // The name is converted before the file is opened, so a name that cannot be converted creates
    // or truncates nothing.
    const std::optional<std::string> path = platform::nativePath(file);
    if (!path) return E_FAIL;
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    // A failed open also ends up here: the write then does nothing and good() stays false.
    return out.good() ? D3D_OK : E_FAIL;
}
