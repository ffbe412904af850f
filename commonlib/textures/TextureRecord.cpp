/*
 * Turns the texture part of a model stream into RGB bytes, then 32-bit pixels, then a Direct3D
 * texture. read fills the record; createTexture calls argb and copies its result into the locked
 * level. Neither changes the record, so it can serve for several textures.
 */
#include "commonlib/textures/TextureRecord.h"

#include "commonlib/models/ModelFormat.h"

#include <cstring>

namespace QZCommonLib {

TextureRecord TextureRecord::read(ModelReader& in) {
    TextureRecord record;
    const uint32_t side = in.u32();
    // A non-zero first word is the side of an unkeyed square. After a zero comes a kind; one that
    // is neither sized form leaves 0 x 0 and no pixels.
    if (side != 0) {
        record.width = record.height = side;
    } else {
        const uint32_t kind = in.u32();
        if (kind == modelformat::textureSized || kind == modelformat::textureSizedKeyed) {
            record.width = in.u32();
            record.height = in.u32();
        }
        if (kind == modelformat::textureSizedKeyed) {
            record.colourKeyed = in.u8() != 0;
            record.colourKey = in.u32();
        }
    }
    // Both sides are below 2^32, so the pixel count fits in 64 bits.
    const uint64_t pixels = static_cast<uint64_t>(record.width) * record.height;
    // Checked before the resize, so a claimed 65536 x 65536 ends as a short read instead of a 12
    // GiB allocation.
    in.requireRecords(pixels, 3);
    record.rgb.resize(pixels * 3);
    if (!record.rgb.empty()) in.bytes(record.rgb.data(), record.rgb.size());
    return record;
}

std::vector<uint32_t> TextureRecord::argb() const {
    std::vector<uint32_t> out(rgb.size() / 3);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t colour = static_cast<uint32_t>(rgb[3 * i]) << 16 | static_cast<uint32_t>(rgb[3 * i + 1]) << 8 |
                                rgb[3 * i + 2];
        // With key 0x00FF00FF, bytes FF 00 FF become 0x00FF00FF and FF 00 FE become 0xFFFF00FE.
        const bool clear = colourKeyed && colour == (colourKey & 0xFFFFFFu);
        out[i] = (clear ? 0u : 0xFF000000u) | colour;
    }
    return out;
}

IDirect3DTexture9* TextureRecord::createTexture(IDirect3DDevice9* device, D3DPOOL pool, const char* failure) const {
    if (width == 0 || height == 0) return nullptr;
    IDirect3DTexture9* texture = nullptr;
    const D3DFORMAT format = colourKeyed ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    if (FAILED(device->CreateTexture(width, height, 1, 0, format, pool, &texture, nullptr))) throw failure;
    D3DLOCKED_RECT locked;
    if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) {
        texture->Release();
        throw failure;
    }
    const std::vector<uint32_t> pixels = argb();
    // Pitch can exceed width * 4, so rows are copied one by one.
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    &pixels[static_cast<size_t>(y) * width], static_cast<size_t>(width) * 4);
    texture->UnlockRect(0);
    return texture;
}

}  // namespace QZCommonLib
