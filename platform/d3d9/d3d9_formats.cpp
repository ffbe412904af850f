// The format table. D3DCOLOR-ordered formats are B, G, R, A bytes in memory,
// which GL takes as GL_BGRA; DXT blocks are S3TC blocks as they stand.
#include "d3d9_formats.h"

namespace platform::d3d9 {

namespace {


// Maps each Direct3D format to its storage size, permitted uses and GL equivalents; formatInfo
// finds the row, and the two size functions work from it. Rows are filled by position, so they
// must follow the field order of FormatInfo. Compressed and depth rows have no client layout and
// hold 0 there. The swizzle supplies channels the GL format lacks: A8 is stored as red and read
// back as alpha, with black colour.
const FormatInfo kFormats[] = {
    {D3DFMT_A8R8G8B8, 4, false, true, false, true, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_X8R8G8B8, 4, false, true, false, true, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_R5G6B5, 2, false, true, false, true, GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_X1R5G5B5, 2, false, true, false, true, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}},
    {D3DFMT_A1R5G5B5, 2, false, false, false, false, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_A4R4G4B4, 2, false, false, false, false, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_A8, 1, false, false, false, false, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}},
    {D3DFMT_L8, 1, false, false, false, false, GL_R8, GL_RED, GL_UNSIGNED_BYTE, {GL_RED, GL_RED, GL_RED, GL_ONE}},
    {D3DFMT_R32F, 4, false, true, false, false, GL_R32F, GL_RED, GL_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}},
    {D3DFMT_R16F, 2, false, true, false, false, GL_R16F, GL_RED, GL_HALF_FLOAT, {GL_RED, GL_ONE, GL_ONE, GL_ONE}},
    {D3DFMT_DXT1, 8, true, false, false, false, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_DXT3, 16, true, false, false, false, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_DXT5, 16, true, false, false, false, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_D16, 2, false, false, true, false, GL_DEPTH_COMPONENT16, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_D24X8, 4, false, false, true, false, GL_DEPTH24_STENCIL8, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
    {D3DFMT_D24S8, 4, false, false, true, false, GL_DEPTH24_STENCIL8, 0, 0, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}},
};

}  // namespace

// Returns a pointer into the static table, valid for the whole run and not to be freed. Callers
// must check for null before using it.
const FormatInfo* formatInfo(D3DFORMAT format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) return &info;
    }
    return nullptr;
}

// Partial blocks count as whole ones: a DXT1 row 5 pixels wide takes 2 blocks, 16 bytes. Rows
// carry no padding, so 3 pixels of R5G6B5 are 6 bytes.
UINT formatPitch(const FormatInfo& info, UINT width) {
    if (info.compressed) return ((width + 3) / 4) * info.bytes;
    return width * info.bytes;
}

size_t formatLevelSize(const FormatInfo& info, UINT width, UINT height) {
    // A 10 x 6 DXT5 level has 2 rows of 3 blocks, 96 bytes; even a 1 x 1 level takes one full
    // block.
    const size_t rows = info.compressed ? (height + 3) / 4 : height;
    return rows * formatPitch(info, width);
}

}  // namespace platform::d3d9
