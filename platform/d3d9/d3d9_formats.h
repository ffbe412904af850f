// Inside of the device layer: how each Direct3D format is held in memory and
// in GL. Not for code above the platform layer.
#pragma once

#include "d3d9types.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace platform::d3d9 {

struct FormatInfo {
    D3DFORMAT format;
    UINT bytes;          // per pixel, or per 4 x 4 block when compressed
    bool compressed;     // DXT: 4 x 4 blocks
    bool renderTarget;   // usable with D3DUSAGE_RENDERTARGET
    bool depth;          // a depth-stencil format
    bool display;        // usable as a back-buffer and display format
    GLenum internal;     // GL internal format (compressed format for DXT)
    GLenum glFormat;     // client layout of the bytes (unused for DXT and depth)
    GLenum glType;
    GLint swizzle[4];    // what R, G, B, A sample as (D3D reads absent channels as 1)
};

// Null for formats the layer does not hold.
const FormatInfo* formatInfo(D3DFORMAT format);

// Bytes of one row of blocks or pixels, and of a whole level of that size.
UINT formatPitch(const FormatInfo& info, UINT width);
size_t formatLevelSize(const FormatInfo& info, UINT width, UINT height);

}  // namespace platform::d3d9
