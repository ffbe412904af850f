// What D3DX does to a decoded image on its way into a texture: the colour key,
// the size and mip-level rules of its D3DX_DEFAULT values, and filtering to
// another size.
#pragma once

#include "image_data.h"

namespace platform::d3dx {

// The special size and level values (D3DX_DEFAULT, D3DX_DEFAULT_NONPOW2, D3DX_FROM_FILE).
constexpr uint32_t sizeDefault = 0xFFFFFFFFu, sizeDefaultNonPow2 = 0xFFFFFFFEu, sizeFromFile = 0xFFFFFFFDu;
// Filter numbers in the low byte of a D3DX filter (D3DX_FILTER_NONE, _POINT, _BOX).
constexpr uint32_t filterNone = 1, filterPoint = 2, filterBox = 5;

// Texels equal to key (ARGB, alpha included) become transparent black; key 0 is none.
void applyColourKey(std::vector<uint32_t>& argb, uint32_t key);

// A texture side for a requested one: 0 and D3DX_DEFAULT round the file's up to
// a power of two, D3DX_DEFAULT_NONPOW2 and D3DX_FROM_FILE keep it.
uint32_t textureSide(uint32_t requested, uint32_t fileSide);

// Levels of a texture: 0 and D3DX_DEFAULT give the full chain, D3DX_FROM_FILE the
// file's count; never more than the full chain of width x height.
uint32_t textureLevels(uint32_t requested, uint32_t width, uint32_t height, uint32_t fileLevels);

// The level at another size. D3DX_FILTER_NONE copies to the top-left corner
// (the rest transparent black), _POINT takes the nearest texel, every other
// filter averages when shrinking and interpolates linearly when growing.
ImageLevel resample(const ImageLevel& src, uint32_t width, uint32_t height, uint32_t filter);

}  // namespace platform::d3dx
