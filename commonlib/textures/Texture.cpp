/*
 * Builds managed Direct3D textures from model records or image files and binds them to stage 0 for
 * drawing. The file constructor picks a format with canUseDxt5, creates the texture and hands it
 * to adopt, which keeps the reference and reads the real sides. The record constructor leaves the
 * pixel work to TextureRecord and copies the sides itself. The settings are separate atomics, so a
 * load on another thread can see a new flag beside an old threshold.
 */
#include "commonlib/textures/Texture.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/3Denv/IEffectHook.h"
#include "commonlib/textures/CompressTexSupportChecker.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <d3dx9.h>

#include <atomic>

namespace QZCommonLib {

namespace {
std::atomic<bool> compressionAllowed{false};
std::atomic<uint32_t> sizeThreshold{0};
std::atomic<int32_t> sizeLevel{2};
}  // namespace

void setTextureCompression(bool allowed) {
    compressionAllowed = allowed;
    sizeThreshold = allowed ? 256u : 0u;
}
void setTextureSizeLevel(int32_t level) { sizeLevel = level; }
bool textureCompressionAllowed() { return compressionAllowed; }
uint32_t textureSizeThreshold() { return sizeThreshold; }
int32_t textureSizeLevel() { return sizeLevel; }

Texture::Texture(const TextureRecord& record) {
    const char* failure = "Texture::Texture, CreateTexture";
    texture_ = record.createTexture(contextDevice(failure), D3DPOOL_MANAGED, failure);
    width_ = record.width;
    height_ = record.height;
    colourKeyed_ = record.colourKeyed;
}

Texture::Texture(const char* fileName, bool colourKeyed, uint32_t colourKey) : colourKeyed_(colourKeyed) {
    const char* failure = "Texture::Texture build from file";
    // DXT5 comes first even for a keyed file, since it can hold alpha too. An uncompressed keyed
    // file needs A8R8G8B8 so that its cleared pixels have an alpha channel to go to.
    const D3DFORMAT format = canUseDxt5(fileName) ? D3DFMT_DXT5 : colourKeyed ? D3DFMT_A8R8G8B8 : D3DFMT_UNKNOWN;
    IDirect3DTexture9* made = nullptr;
    if (FAILED(createTextureFromResource(contextDevice(failure), fileName, D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, format,
                                         D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                         d3dxColourKey(colourKeyed, colourKey), nullptr, nullptr, &made)))
        throw failure;
    adopt(made);
}

Texture::~Texture() {
    if (texture_) texture_->Release();
}

void Texture::adopt(IDirect3DTexture9* texture) {
    if (texture_) texture_->Release();
    texture_ = texture;
    // D3DX may have rounded the sides, so they are read back: a 100 x 60 file loaded with
    // D3DX_DEFAULT reports 128 x 64.
    D3DSURFACE_DESC desc{};
    if (texture_ && SUCCEEDED(texture_->GetLevelDesc(0, &desc))) {
        width_ = desc.Width;
        height_ = desc.Height;
    }
}

IDirect3DDevice9* Texture::contextDevice(const char* failure) {
    if (!AbstractDX9Wrapper::instance()) throw failure;
    return AbstractDX9Wrapper::getDevice();
}

void Texture::apply(DWORD op) const {
    // No stage or render state is set on this path, so op and the colour key have no effect here.
    if (IEffectHook* hook = installedEffectHook()) {
        hook->setTexture(texture_);
        return;
    }
    applyTextureStage(AbstractDX9Wrapper::getDevice(), texture_, op, colourKeyed_);
}

void applyTextureStage(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture, DWORD op, bool colourKeyed) {
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetTextureStageState(0, D3DTSS_COLOROP, op);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, op);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    if (colourKeyed) {
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        // Alpha 0 fails the test 0 >= 1 and the pixel is dropped; alpha 1 to 255 passes.
        device->SetRenderState(D3DRS_ALPHAREF, 1);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    } else {
        // Render states persist on the device, so without this a keyed texture drawn earlier would
        // leave the test on.
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    }
    device->SetTexture(0, texture);
}

bool Texture::canUseDxt5(const char* fileName) {
    // Decided before the file is read, which spares the extra read when compression is out of the
    // question.
    if (!textureCompressionAllowed() || !CompressTexSupportChecker::getInstance()->isSupported()) return false;
    size_t size = 0;
    const std::unique_ptr<uint8_t[]> bytes = readWholeFile(fileName, size);
    D3DXIMAGE_INFO info;
    if (!bytes || FAILED(D3DXGetImageInfoFromFileInMemory(bytes.get(), static_cast<UINT>(size), &info)))
        throw "Texture::canUseDxt5 D3DXGetImageInfoFromFileInMemory Err";
    return dxt5Allowed(info.Width, info.Height);
}

bool Texture::dxt5Allowed(uint32_t width, uint32_t height) {
    // The bounds are strict: 128 x 128 passes, 64 x 256 and 100 x 128 do not.
    return textureCompressionAllowed() && CompressTexSupportChecker::getInstance()->isSupported() &&
           isPowerOfTwo(width) && isPowerOfTwo(height) && width > 64 && height > 64;
}

}  // namespace QZCommonLib
