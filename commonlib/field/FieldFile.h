// The field file: the battlefield's binary terrain file (heights, the map
// objects of each block, block textures and roads), read into a HeightMap.
//
// Little-endian, no magic, no padding. A string is u32 length + bytes.
//   u32 first            0: u32 version follows; otherwise version 0 and this is n
//   [u32 version]
//   [v>=6: string object catalogue, string texture catalogue]
//   [v>=1: u32 n]        blocks per side
//   u32 V                vertices per block side (m = V - 1 cells)
//   f32 cell size
//   heights              N = n m + 1; v<4: N x N (x, y, z), rows of z; v>=4: N x N y
//   [v>=2: u32 K, K x (string name, u32 slot)]      the object-name table
//   [v>=2: per block, x outer and z inner: u32 count, count x (f32 x, y, z, u32 slot),
//          v>=5: u32 texture index, u32 rotation]
//   [v>=3: u32 R, R x (u32 P, P x (f32 x, y, z))]   roads
// Versions above 6 are read as 6; anything after the roads is not read.
#pragma once

#include "commonlib/field/HeightMap.h"
#include "commonlib/field/IFieldCatalogs.h"

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

// The highest version, and the one resgen writes.
inline constexpr std::uint32_t kFieldFileVersion = 6;
// Bounds the reader holds a file to: larger blocks overflow the 16-bit
// indices of a block's mesh; the field is at most kMaxFieldCells cells a side.
inline constexpr std::uint32_t kMaxFieldBlockVertices = 256;
inline constexpr std::uint32_t kMaxFieldCells = 2048;

// The catalogue file names under "Resource\field\mapobjects\" and
// "Resource\field\maptex\": "catalog.txt" at start-up; a file of version 6
// replaces them for itself and for every later field. Set-up thread only.
struct FieldCatalogNames {
    std::string objects = "catalog.txt";
    std::string textures = "catalog.txt";
};
FieldCatalogNames& fieldCatalogNames();

// Makes a map's catalogues once the catalogue names are known; may return
// null (a map without objects or textures).
using FieldCatalogsFactory = std::function<std::unique_ptr<IFieldCatalogs>()>;

// Reads the field file of that resource name (a pack entry or the loose
// file). Null when it cannot be opened; otherwise as readFieldFile.
std::unique_ptr<HeightMap> loadFieldFile(const std::string& path, const FieldCatalogsFactory& catalogs);
// With the map's own catalogues (FieldCatalogs).
std::unique_ptr<HeightMap> loadFieldFile(const std::string& path);

// Builds the map: heights, objects (placed on the ground; an object whose
// name slot has no name or whose name the catalogue lacks is dropped, noted
// on the debug stream), block textures whose index the catalogue has, roads;
// then normals, the objects' cells and the path grid. A damaged file (a short
// file, counts or sizes beyond the bounds above or beyond the file, a cell
// size that is not a positive number) throws std::runtime_error and builds
// nothing.
std::unique_ptr<HeightMap> readFieldFile(std::istream& in, const FieldCatalogsFactory& catalogs);

// ---------------------------------------------------------------- writing

// What a field file holds, as resgen makes it.
struct FieldFileData {
    struct Object {
        D3DXVECTOR3 position;  // y is ignored: objects stand on the ground
        std::uint32_t slot;    // in names
    };
    struct Block {
        std::vector<Object> objects;
        std::uint32_t texture = 0;  // index in the map-texture catalogue
        std::uint32_t rotation = 0;  // 0..3
    };

    std::string objectCatalog = "catalog.txt";
    std::string textureCatalog = "catalog.txt";
    std::uint32_t blocksPerSide = 0;
    std::uint32_t blockVertices = 0;  // vertices per block side
    float cellSize = 20.0f;
    std::vector<D3DXVECTOR3> vertices;  // N x N, rows of z; before version 4 x and z are written too
    std::vector<std::string> names;     // slot -> object name
    std::vector<Block> blocks;          // block (x, z) at x * n + z, the file's order
    std::vector<std::vector<D3DXVECTOR3>> roads;
};

// The file of that version (0..6): what the version lacks is left out.
std::string writeFieldFile(const FieldFileData& field, std::uint32_t version = kFieldFileVersion);

}  // namespace QZCommonLib
