// A texture stored inside a binary model file: its size, colour key and RGB
// pixels, read with every size checked against the bytes left. The texture
// the device draws is made from this record.
#pragma once

#include "commonlib/models/ModelReader.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace QZCommonLib {

struct TextureRecord {
    uint32_t width = 0;
    uint32_t height = 0;
    bool colourKeyed = false;
    uint32_t colourKey = 0;    // 0x00RRGGBB
    std::vector<uint8_t> rgb;  // width x height x 3, rows in order

    // A side or size whose pixels the rest of the stream cannot hold is a
    // short read (the reader's failure text).
    static TextureRecord read(ModelReader& in);

    // The pixels as 0xAARRGGBB words; a keyed pixel equal to the key gets
    // alpha 0, every other one alpha 255.
    std::vector<uint32_t> argb() const;

    // A one-level texture of the record's pixels in pool, A8R8G8B8 when keyed
    // else X8R8G8B8; null for a record of no pixels. A device that refuses
    // it throws failure.
    IDirect3DTexture9* createTexture(IDirect3DDevice9* device, D3DPOOL pool, const char* failure) const;
};

}  // namespace QZCommonLib
