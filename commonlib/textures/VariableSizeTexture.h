// A texture whose size follows the texture size level and which is DXT5
// compressed where the settings and the device allow it.
#pragma once

#include "commonlib/textures/Texture.h"

namespace QZCommonLib {

class VariableSizeTexture : public Texture {
public:
    // A texture record, reduced by the global size level, then compressed.
    explicit VariableSizeTexture(const TextureRecord& record);
    explicit VariableSizeTexture(ModelReader& in) : VariableSizeTexture(TextureRecord::read(in)) {}
    // The file reduced by the global size level, or by the given one.
    VariableSizeTexture(const char* fileName, bool colourKeyed, uint32_t colourKey);
    VariableSizeTexture(const char* fileName, bool colourKeyed, uint32_t colourKey, int32_t sizeLevel);

    // Compression allowed and supported, both sides powers of two above 64.
    static bool canCompress(uint32_t width, uint32_t height);
    // (width, height) after the size rule: when (threshold 0 or width above
    // it) and height above it, level 0 quarters and level 1 halves each side,
    // never below 1; level 2 keeps the size.
    static void reduce(uint32_t& width, uint32_t& height, int32_t sizeLevel);

private:
    // Replaces the texture by a managed copy of source at the texture's
    // (reduced) size: DXT5 when canCompress, else fallback. Source is released.
    void createDxt5Texture(IDirect3DTexture9* source, D3DCOLOR colourKey, D3DFORMAT fallback);
    void loadFile(const char* fileName, uint32_t colourKey, int32_t sizeLevel);
};

}  // namespace QZCommonLib
