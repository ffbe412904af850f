// One Direct3D texture made from a model's texture record or from an image
// file, optionally colour-keyed, with the process-wide compression and size
// settings every texture load reads.
#pragma once

#include "commonlib/models/ModelReader.h"
#include "commonlib/textures/TextureRecord.h"

#include <d3d9.h>

#include <cstdint>

namespace QZCommonLib {

// ---------------------------------------------------------------- settings

// Written at start-up and whenever the settings change; every load reads
// them. Compression is allowed exactly in battle mode 2, and with it the size
// threshold is 256 (else 0).
void setTextureCompression(bool allowed);
// The texture quality setting: 0 quarter, 1 half, 2 full size.
void setTextureSizeLevel(int32_t level);
bool textureCompressionAllowed();
uint32_t textureSizeThreshold();
int32_t textureSizeLevel();

// ---------------------------------------------------------------- texture

// Thrown texts are plain C strings; a throwing constructor builds nothing.
// Textures live in the managed pool and need nothing on a device reset.
class Texture {
public:
    // A texture record (see TextureRecord) at its own size, on the
    // framework's device; a record of no pixels makes no texture.
    explicit Texture(const TextureRecord& record);
    explicit Texture(ModelReader& in) : Texture(TextureRecord::read(in)) {}
    // The whole file through the pack-aware stream, at its size rounded up to
    // powers of two: DXT5 when canUseDxt5, else A8R8G8B8 when keyed, else the
    // file's own format. colourKey is 0x00RRGGBB.
    Texture(const char* fileName, bool colourKeyed, uint32_t colourKey);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // With an effect hook installed, the texture goes to the hook alone;
    // otherwise applyTextureStage on the current render context's device.
    void apply(DWORD op) const;

    // Compression allowed and supported by the device, and the file's sides
    // both powers of two above 64.
    static bool canUseDxt5(const char* fileName);

    IDirect3DTexture9* texture() const { return texture_; }
    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    bool isColourKeyed() const { return colourKeyed_; }

protected:
    Texture() = default;
    // Takes over the reference; the sides come from level 0.
    void adopt(IDirect3DTexture9* texture);
    // Compression allowed and supported, both sides powers of two above 64.
    static bool dxt5Allowed(uint32_t width, uint32_t height);
    // The current render context's device; throws failure when there is none.
    static IDirect3DDevice9* contextDevice(const char* failure);

    IDirect3DTexture9* texture_ = nullptr;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    bool colourKeyed_ = false;
};

// What a texture's apply sets on stage 0 of the device, the texture last:
// linear magnification, colour and alpha = op(texture, diffuse), alpha
// blending on, the alpha test (reference 1, greater-or-equal) exactly when
// colourKeyed. Shared by textures and model materials.
void applyTextureStage(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture, DWORD op, bool colourKeyed);

// The colour key D3DX takes for a keyed texture (opaque key) or none.
inline D3DCOLOR d3dxColourKey(bool colourKeyed, uint32_t colourKey) {
    return colourKeyed ? (colourKey | 0xFF000000u) : 0;
}

}  // namespace QZCommonLib
