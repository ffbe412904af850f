// S3TC blocks: the size of a level, decoding DXT1, DXT3 and DXT5 to ARGB and
// encoding ARGB as DXT1, DXT3 or DXT5 (colour blocks through stb_dxt).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::d3dx {

// Bytes of one 4 x 4 block: 8 for DXT1, 16 for DXT3 and DXT5.
uint32_t dxtBlockBytes(uint32_t format);
// Bytes of a width x height level (partial blocks at the edges count whole).
uint64_t dxtLevelBytes(uint32_t format, uint32_t width, uint32_t height);

// Decodes a level's blocks into width x height ARGB texels. blocks must hold
// dxtLevelBytes(format, width, height) bytes.
std::vector<uint32_t> decodeDxt(uint32_t format, uint32_t width, uint32_t height, std::span<const uint8_t> blocks);

// Encodes width x height ARGB texels as DXT1, DXT3 or DXT5; edge blocks repeat the
// last row and column.
std::vector<uint8_t> encodeDxt(uint32_t format, uint32_t width, uint32_t height, std::span<const uint32_t> argb);

}  // namespace platform::d3dx
