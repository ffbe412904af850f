// Image files in memory: the readers and the BMP writer behind D3DX's texture
// loading (D3DXCreateTextureFromFileInMemoryEx, D3DXGetImageInfoFromFileInMemory)
// and surface saving. Device independent: pixels come out as 32-bit ARGB words
// (D3DCOLOR, so B, G, R, A in memory), the layout of an A8R8G8B8 texture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform::d3dx {

// D3DFORMAT numbers of the formats the readers report.
namespace fmt {
constexpr uint32_t fourcc(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24;
}
constexpr uint32_t R8G8B8 = 20, A8R8G8B8 = 21, X8R8G8B8 = 22, R5G6B5 = 23, X1R5G5B5 = 24, A1R5G5B5 = 25,
                   A4R4G4B4 = 26, A8 = 28, X4R4G4B4 = 30, A8B8G8R8 = 32, X8B8G8R8 = 33, P8 = 41, L8 = 50,
                   A8L8 = 51;
constexpr uint32_t DXT1 = fourcc('D', 'X', 'T', '1'), DXT3 = fourcc('D', 'X', 'T', '3'),
                   DXT5 = fourcc('D', 'X', 'T', '5');
constexpr bool isDxt(uint32_t f) { return f == DXT1 || f == DXT3 || f == DXT5; }
}  // namespace fmt

// D3DXIMAGE_FILEFORMAT numbers.
enum FileFormat : uint32_t { iffBmp = 0, iffJpg = 1, iffTga = 2, iffPng = 3, iffDds = 4 };

// Images wider or higher than this are refused as corrupt (no Direct3D 9
// device takes larger textures).
constexpr uint32_t maxImageSide = 16384;

struct ImageInfo {
    uint32_t width = 0, height = 0;
    uint32_t mipLevels = 1;  // levels stored in the file
    uint32_t format = 0;     // D3DFORMAT of the stored pixels
    uint32_t fileFormat = 0;
};

// One mip level: ARGB texels, rows top to bottom. A DXT file also keeps its
// blocks, so that a texture of the same format takes them as they are.
struct ImageLevel {
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> argb;
    std::vector<uint8_t> blocks;
};

struct Image {
    ImageInfo info;
    std::vector<ImageLevel> levels;  // the file's levels; at least one
};

// Reads the header of a DDS, BMP, PNG, JPG or TGA file. False when the kind is
// unknown or the header is inconsistent with the file's size.
bool readImageInfo(std::span<const uint8_t> file, ImageInfo& info);

// Decodes every level of the file. False (and image left unspecified) for a
// truncated, inconsistent or unknown file; never reads outside the buffer.
bool decodeImage(std::span<const uint8_t> file, Image& image);

// A BMP file of width x height ARGB texels (rows top to bottom): 32 bits per
// pixel when withAlpha, else 24.
std::vector<uint8_t> writeBmp(uint32_t width, uint32_t height, std::span<const uint32_t> argb, bool withAlpha);

}  // namespace platform::d3dx
