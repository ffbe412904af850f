/*
 * Makes textures whose sides are cut by the quality level before the format is chosen. Files go
 * through loadFile, where D3DX scales and converts while decoding. Records first become a
 * full-size system-memory texture, which createDxt5Texture scales and converts into a managed one.
 * Both paths test for DXT5 on the reduced sides and end in adopt, which reads the final sides from
 * the finished texture.
 */
#include "commonlib/textures/VariableSizeTexture.h"

#include "commonlib/3Denv/DxUtils.h"

#include <d3dx9.h>

#include <algorithm>

namespace QZCommonLib {

bool VariableSizeTexture::canCompress(uint32_t width, uint32_t height) {
    return dxt5Allowed(width, height);
}

void VariableSizeTexture::reduce(uint32_t& width, uint32_t& height, int32_t sizeLevel) {
    const uint32_t threshold = textureSizeThreshold();
    // With threshold 256, level 0 turns 1024 x 512 into 256 x 128 but leaves 1024 x 256 alone, as
    // 256 is not above 256. With threshold 0 the width is not tested.
    if (!((threshold == 0 || width > threshold) && height > threshold)) return;
    // Levels other than 0 and 1 divide by 1 and so keep the size.
    const uint32_t divisor = sizeLevel == 0 ? 4 : sizeLevel == 1 ? 2 : 1;
    // A side below the divisor would become 0, which no texture has.
    width = std::max(width / divisor, 1u);
    height = std::max(height / divisor, 1u);
}

VariableSizeTexture::VariableSizeTexture(const TextureRecord& record) {
    const char* failure = "VariableSizeTexture::VariableSizeTexture, CreateTexture";
    colourKeyed_ = record.colourKeyed;
    // createTexture returns null for such a record, and createDxt5Texture needs a real source. The
    // object then has no texture but keeps its key flag.
    if (record.width == 0 || record.height == 0) return;
    IDirect3DTexture9* staging = record.createTexture(contextDevice(failure), D3DPOOL_SYSTEMMEM, failure);
    // These members carry the target size into createDxt5Texture, so they must be reduced before
    // that call.
    width_ = record.width;
    height_ = record.height;
    reduce(width_, height_, textureSizeLevel());
    createDxt5Texture(staging, d3dxColourKey(record.colourKeyed, record.colourKey),
                      record.colourKeyed ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
}

VariableSizeTexture::VariableSizeTexture(const char* fileName, bool colourKeyed, uint32_t colourKey)
    : VariableSizeTexture(fileName, colourKeyed, colourKey, textureSizeLevel()) {}

VariableSizeTexture::VariableSizeTexture(const char* fileName, bool colourKeyed, uint32_t colourKey,
                                         int32_t sizeLevel) {
    // Set before loadFile, which reads it to choose the format and the key.
    colourKeyed_ = colourKeyed;
    loadFile(fileName, colourKey, sizeLevel);
}

void VariableSizeTexture::loadFile(const char* fileName, uint32_t colourKey, int32_t sizeLevel) {
    const char* failure = "VariableSizeTexture::VariableSizeTexture build from file";
    size_t size = 0;
    const std::unique_ptr<uint8_t[]> bytes = readWholeFile(fileName, size);
    D3DXIMAGE_INFO info;
    if (!bytes || FAILED(D3DXGetImageInfoFromFileInMemory(bytes.get(), static_cast<UINT>(size), &info)))
        throw failure;
    uint32_t width = info.Width, height = info.Height;
    reduce(width, height, sizeLevel);
    // A 512 x 512 file at level 0 with threshold 256 arrives here as 128 x 128 and still qualifies
    // for DXT5.
    const D3DFORMAT format = canCompress(width, height) ? D3DFMT_DXT5
                             : colourKeyed_                ? D3DFMT_A8R8G8B8
                                                           : D3DFMT_UNKNOWN;
    IDirect3DTexture9* made = nullptr;
    if (FAILED(D3DXCreateTextureFromFileInMemoryEx(contextDevice(failure), bytes.get(), static_cast<UINT>(size),
                                                   width, height, 1, 0, format, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, d3dxColourKey(colourKeyed_, colourKey), nullptr,
                                                   nullptr, &made)))
        throw failure;
    adopt(made);
}

void VariableSizeTexture::createDxt5Texture(IDirect3DTexture9* source, D3DCOLOR colourKey, D3DFORMAT fallback) {
    const D3DFORMAT format = canCompress(width_, height_) ? D3DFMT_DXT5 : fallback;
    IDirect3DDevice9* device = nullptr;
    // Taking the device from source keeps both textures on the same one. GetDevice adds a
    // reference, released once the creation has been tried.
    source->GetDevice(&device);
    IDirect3DTexture9* made = nullptr;
    const HRESULT created = device->CreateTexture(width_, height_, 1, 0, format, D3DPOOL_MANAGED, &made, nullptr);
    device->Release();
    if (FAILED(created)) {
        source->Release();
        throw "VariableSizeTexture::createDxt5Texture, CreateTexture";
    }
    IDirect3DSurface9 *from = nullptr, *to = nullptr;
    source->GetSurfaceLevel(0, &from);
    made->GetSurfaceLevel(0, &to);
    // A failure is only noted at first, so the surfaces and source are released on one path before
    // the throw. The new texture is released as well, since adopt has not taken it yet.
    const char* failure = nullptr;
    if (!from || !to)
        failure = "VariableSizeTexture::createDxt5Texture, GetSurfaceLevel";
    else if (FAILED(D3DXLoadSurfaceFromSurface(to, nullptr, nullptr, from, nullptr, nullptr, D3DX_DEFAULT,
                                               colourKey)))
        failure = "VariableSizeTexture::createDxt5Texture, D3DXLoadSurfaceFromSurface";
    if (from) from->Release();
    if (to) to->Release();
    source->Release();
    if (failure) {
        made->Release();
        throw failure;
    }
    adopt(made);
}

}  // namespace QZCommonLib
