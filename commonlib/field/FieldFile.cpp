/*
 * Turns the bytes of a field file into a finished HeightMap, and field data back into such bytes.
 * The stream is first copied into memory, and one read position then moves through it in file
 * order, so the reads must follow the layout exactly. The header settles version and sizes before
 * the map is made; heights come next, because objects are stood on the ground as they are read.
 * Normals, cell contents and the path grid are derived last. Damage is reported by exception,
 * which also releases the half-built map through its unique_ptr.
 */
#include "commonlib/field/FieldFile.h"

#include "commonlib/resources/ArcStream.h"
#include "commonlib/base/DebugStream.h"
#include "commonlib/base/LittleEndian.h"
#include "commonlib/field/FieldCatalogs.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace QZCommonLib {

namespace {

[[noreturn]] void damaged(const std::string& what) {
    throw std::runtime_error("field file: " + what);
}

// Bounds-checked little-endian reads over the whole file in memory, so that
// every count is checked against the bytes left before anything is sized by it.
// The bytes are always on the heap: a short file in a string's inline buffer
// let the optimiser lose sight of the bounds checks before the decode.
class FieldBytes {
public:
    explicit FieldBytes(std::istream& stream)
        : bytes_(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()) {}

    std::uint32_t u32(const char* what) { return readLE32(take4(what)); }
    float f32(const char* what) { return readLEFloat(take4(what)); }
    D3DXVECTOR3 vec3(const char* what) {
        need(12, what);
        // Declarators are initialised from left to right, which fixes the order x, y, z of the
        // three reads.
        const float x = f32(what), y = f32(what), z = f32(what);
        return {x, y, z};
    }
    // The bytes up to the first NUL, as the original's zero-filled buffer reads.
    std::string string(const char* what) {
        const std::uint32_t length = u32(what);
        need(length, what);
        std::string text(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                         bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + length));
        // The position moves by the stored length, not by the shortened text, or the next read
        // would start inside the padding. A length of 8 holding "a.txt" and three NULs gives five
        // characters and still advances 8.
        pos_ += length;
        text.resize(std::strlen(text.c_str()));
        return text;
    }
    // A count of records of at least recordBytes each, which must fit in the rest.
    std::uint32_t count(std::size_t recordBytes, const char* what) {
        const std::uint32_t n = u32(what);
        // Dividing the rest avoids the overflow that n * recordBytes could have. With 100 bytes
        // left and records of 16, a count of 6 passes and 7 throws.
        if (n > (bytes_.size() - pos_) / recordBytes) damaged(std::string(what) + " beyond the end of the file");
        return n;
    }
    void need(std::uint64_t n, const char* what) const {
        // pos_ never exceeds the size, so the subtraction cannot wrap, whereas pos_ + n could for
        // a huge n.
        if (n > bytes_.size() - pos_) damaged(std::string("file ends in ") + what);
    }

private:
    const std::uint8_t* take4(const char* what) {
        need(4, what);
        const std::uint8_t* p = bytes_.data() + pos_;
        pos_ += 4;
        return p;
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

void readObjects(FieldBytes& in, std::uint32_t version, HeightMap& map) {
    basic_dbg_ostream log;
    // The smallest entry takes 8 bytes: an empty string's length word and the slot.
    std::vector<std::string> names(in.count(8, "object-name table"));
    const std::size_t tableSize = names.size();
    for (std::size_t k = 0; k < tableSize; ++k) {
        std::string name = in.string("object-name table");
        const std::uint32_t slot = in.u32("object-name table");
        // Entries may come in any slot order. A repeated slot keeps the last name, and a slot that
        // no entry names stays empty, which drops the objects that use it.
        if (slot < tableSize) names[slot] = std::move(name);
        else log << "field file: name slot " << slot << " beyond the table of " << tableSize << std::endl;
    }
    const int blocks = map.blocksPerSide();
    const int textures = map.catalogs() != nullptr ? map.catalogs()->textureCount() : 0;
    for (int bx = 0; bx < blocks; ++bx) {
        for (int bz = 0; bz < blocks; ++bz) {
            // An object takes 16 bytes, three floats and a slot. Blocks come with x outermost,
            // unlike the map's own storage, so the block is looked up by its indices below.
            const std::uint32_t count = in.count(16, "objects of a block");
            for (std::uint32_t k = 0; k < count; ++k) {
                const D3DXVECTOR3 position = in.vec3("objects of a block");
                const std::uint32_t slot = in.u32("objects of a block");
                if (slot < tableSize && !names[slot].empty()) map.placeObject(names[slot], position);
                else log << "field file: object dropped, name slot " << slot << " has no name" << std::endl;
            }
            if (version < 5) continue;
            // Both words are read before the index is judged, so a refused texture does not shift
            // the blocks after it.
            const std::uint32_t index = in.u32("block texture");
            const std::uint32_t rotation = in.u32("block texture");
            // Any rotation is kept: the drawing turns 0 to 2 and every other value like 3.
            if (index < static_cast<std::uint32_t>(textures)) {
                map.getBlock(bx, bz)->setTexture(static_cast<int>(index), static_cast<int>(rotation));
            } else if (textures > 0) {
                log << "field file: block texture " << index << " beyond the catalogue, ignored" << std::endl;
            }
        }
    }
}

class FieldWriter {
public:
    void u32(std::uint32_t v) {
        // Lowest byte first: 0x01020304 is written as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>(v >> shift & 0xFF));
    }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void vec3(const D3DXVECTOR3& v) {
        f32(v.x);
        f32(v.y);
        f32(v.z);
    }
    void string(const std::string& text) {
        u32(static_cast<std::uint32_t>(text.size()));
        bytes += text;
    }

    std::string bytes;
};

}  // namespace

std::string writeFieldFile(const FieldFileData& field, std::uint32_t version) {
    FieldWriter out;
    if (version >= 1) {
        // The zero word tells the reader that a version follows. Version 0 has no such mark, so
        // its first word is the block count itself.
        out.u32(0);
        out.u32(version);
    }
    if (version >= 6) {
        out.string(field.objectCatalog);
        out.string(field.textureCatalog);
    }
    out.u32(field.blocksPerSide);
    out.u32(field.blockVertices);
    out.f32(field.cellSize);
    // No vertex count is written. The reader works it out from the header, so vertices must hold
    // exactly N x N entries, with N = blocksPerSide * (blockVertices - 1) + 1.
    for (const D3DXVECTOR3& v : field.vertices) {
        if (version < 4) out.vec3(v);
        else out.f32(v.y);
    }
    if (version >= 2) {
        out.u32(static_cast<std::uint32_t>(field.names.size()));
        for (std::uint32_t slot = 0; slot < field.names.size(); ++slot) {
            out.string(field.names[slot]);
            out.u32(slot);
        }
        // The number of blocks is not written either: the reader expects blocksPerSide squared of
        // them, in this order.
        for (const FieldFileData::Block& block : field.blocks) {
            out.u32(static_cast<std::uint32_t>(block.objects.size()));
            for (const FieldFileData::Object& object : block.objects) {
                out.vec3(object.position);
                out.u32(object.slot);
            }
            if (version >= 5) {
                out.u32(block.texture);
                out.u32(block.rotation);
            }
        }
    }
    if (version >= 3) {
        out.u32(static_cast<std::uint32_t>(field.roads.size()));
        for (const auto& road : field.roads) {
            out.u32(static_cast<std::uint32_t>(road.size()));
            for (const D3DXVECTOR3& point : road) out.vec3(point);
        }
    }
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // file would be copied.
    return std::move(out.bytes);
}

FieldCatalogNames& fieldCatalogNames() {
    static FieldCatalogNames names;
    return names;
}

std::unique_ptr<HeightMap> loadFieldFile(const std::string& path, const FieldCatalogsFactory& catalogs) {
    iweakstream in(path, std::ios::in | std::ios::binary);
    if (!in) return nullptr;
    return readFieldFile(in, catalogs);
}

std::unique_ptr<HeightMap> loadFieldFile(const std::string& path) {
    // The catalogues are made by a callback because their constructor reads the catalogue names,
    // which a version 6 header may change first.
    return loadFieldFile(path, [] { return std::make_unique<FieldCatalogs>(); });
}

std::unique_ptr<HeightMap> readFieldFile(std::istream& stream, const FieldCatalogsFactory& catalogs) {
    FieldBytes in(stream);
    std::uint32_t version = 0;
    std::uint32_t blocks = in.u32("header");
    if (blocks == 0) {
        version = std::min(in.u32("header"), kFieldFileVersion);
        if (version >= 6) {
            FieldCatalogNames names;
            names.objects = in.string("catalogue names");
            names.textures = in.string("catalogue names");
            // The shared names change only after both strings have been read, so a file that ends
            // between them leaves the old pair in place.
            fieldCatalogNames() = names;
        }
        // Two zero words begin a version-0 file whose block count is the first
        // word, 0: a field of no blocks.
        blocks = version >= 1 ? in.u32("header") : 0;
    }
    const std::uint32_t blockVertices = in.u32("header");
    const float cellSize = in.f32("header");
    if (blockVertices < 2 || blockVertices > kMaxFieldBlockVertices)
        damaged("vertices per block side " + std::to_string(blockVertices) + " outside 2.." +
                std::to_string(kMaxFieldBlockVertices));
    const std::uint32_t cells = blockVertices - 1;
    // The division keeps blocks * cells from overflowing before it is checked. With 17 vertices a
    // side a block has 16 cells, so 128 blocks pass and 129 throw.
    if (blocks > kMaxFieldCells / cells) damaged("more than " + std::to_string(kMaxFieldCells) + " cells a side");
    // The negated comparison also refuses NaN, which would pass a plain test for cellSize <= 0.
    if (!(cellSize > 0.0f) || !std::isfinite(cellSize)) damaged("cell size is not a positive number");

    const std::uint64_t side = static_cast<std::uint64_t>(blocks) * cells + 1;
    // The heights must fit in the file before the map allocates its vertices, so a short file with
    // a large header costs no memory. side is at most 2049 here.
    in.need(side * side * (version < 4 ? 12 : 4), "heights");
    auto map = std::make_unique<HeightMap>(static_cast<int>(blocks), static_cast<int>(cells),
                                           catalogs ? catalogs() : nullptr);
    // This lays out x and z, so it has to come before the heights: called later, it would
    // overwrite the x and z that files before version 4 bring.
    map->setCellSize(cellSize);
    for (int j = 0; j < map->verticesPerSide(); ++j) {
        for (int i = 0; i < map->verticesPerSide(); ++i) {
            // Full triples are taken as they stand, x and z included.
            if (version < 4) map->vertex(i, j) = in.vec3("heights");
            else map->vertex(i, j).y = in.f32("heights");
        }
    }
    // The bounds set by setCellSize were those of flat ground and are redone from the heights just
    // read.
    map->updateBlockBounds();

    if (version >= 2) readObjects(in, version, *map);
    if (version >= 3) {
        // A road without points still takes its 4-byte count, which is the least a road can
        // occupy.
        const std::uint32_t roads = in.count(4, "roads");
        for (std::uint32_t r = 0; r < roads; ++r) {
            std::vector<D3DXVECTOR3> points(in.count(12, "road points"));
            for (D3DXVECTOR3& point : points) point = in.vec3("road points");
            map->addRoad(std::move(points));
        }
    }
    map->computeNormals();
    // This runs after the last object is placed, since placing alone puts nothing into the cells.
    map->registerObjectsInCells();
    map->buildPathGrid();
    return map;
}

}  // namespace QZCommonLib
