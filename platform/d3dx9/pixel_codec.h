// Texels of the device formats as locked rows, to and from ARGB words: what
// D3DX writes into a texture it fills and reads out of a surface it copies or
// saves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::d3dx {

// True for the formats below: A8R8G8B8, X8R8G8B8, R5G6B5, X1R5G5B5,
// A1R5G5B5, A4R4G4B4, A8, L8 and DXT1/3/5.
bool knownPixelFormat(uint32_t format);
// True when the format stores alpha.
bool formatHasAlpha(uint32_t format);

// Writes width x height texels (rows top to bottom) as format into rows pitch
// bytes apart; a DXT row is a row of 4 x 4 blocks. False for an unknown format.
bool writeTexels(uint32_t format, uint32_t width, uint32_t height, std::span<const uint32_t> argb, uint8_t* dest,
                 size_t pitch);
// The reverse: absent channels read as 255 (alpha) or 0 (colour of A8).
bool readTexels(uint32_t format, uint32_t width, uint32_t height, const uint8_t* src, size_t pitch,
                std::vector<uint32_t>& argb);

}  // namespace platform::d3dx
