/*
 * Holds the ground as one square lattice of vertices centred on the origin, divided into blocks
 * that own cells and placed objects. Position queries shift a coordinate by half the field width
 * and truncate it to a block or cell index, so lattice, blocks and cells share one numbering.
 * Objects are placed first and then entered into the cells under their footprints, and those cells
 * decide what stops a unit. Pushes, segment hits and animation change the object instances under
 * lock_. Normals and terrain shadows are stored per vertex and stay as computed until their method
 * runs again.
 */
#include "commonlib/field/HeightMap.h"

#include "commonlib/field/AStarNodeAttr.h"
#include "commonlib/field/MappedRoad.h"
#include "commonlib/field/QuadrantDrawResources.h"
#include "commonlib/field/QuadrantMesh.h"
#include "commonlib/render/SkyObjects.h"

#include <cmath>

namespace QZCommonLib {

namespace {

constexpr float kDefaultCellSize = 20.0f;
// Coordinates beyond this many cells are off every field: they are refused
// before a conversion to int could overflow.
constexpr double kFarCells = 1.0e9;

// trunc(value) toward zero, or `off` for values no field reaches (and NaN).
int truncOr(double value, int off) {
    // Written as a negated range test because NaN fails both comparisons and so ends up here too.
    if (!(value > -kFarCells && value < kFarCells)) return off;
    return static_cast<int>(value);
}

// The cross product is left unnormalised, and swapping b and c turns it round. Callers must cope
// with both: getHeight divides the length and sign out, getNormal corrects them.
D3DXVECTOR3 triangleNormal(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c) {
    D3DXVECTOR3 n;
    vec3Cross(&n, b - a, c - a);
    return n;
}

}  // namespace

// ---------------------------------------------------------------- cells

void HeightMap::Sector::addObject(MapObjectInstance* instance) {
    // Newest first: freeCellsOf relies on this order to find the object that decides the cell.
    objects_.push_front(instance);
    // Value and flags are worked out from this object alone, so where footprints overlap the
    // object added last decides. An object of kind kNonHitrect is listed but leaves the cell open,
    // and walkThrough wins over obstacle when both are set.
    value_ = 0;
    std::uint16_t flags = 0;
    const MapObjectAttribute& attribute = *instance->attribute();
    if (attribute.kind != MapObjectAttribute::kNonHitrect) {
        if (attribute.walkThrough) {
            value_ = 100;
            flags = kObjectHere;
        } else if (attribute.obstacle) {
            flags = kObjectHere | kImpassable;
        }
    }
    setFlags(flags);
}

void HeightMap::Sector::clear() {
    value_ = 0;
    setFlags(0);
    objects_.clear();
}

// ---------------------------------------------------------------- blocks

HeightMap::HeightQuadrant::HeightQuadrant(int blockX, int blockZ, int cellsPerSide)
    : blockX_(blockX),
      blockZ_(blockZ),
      cellsPerSide_(cellsPerSide),
      bounds_{D3DXVECTOR3(0.0f, 0.0f, 0.0f), 0.0f},
      textureIndex_(-1),
      textureRotation_(0),
      dirty_(true),
      cells_(new Sector[static_cast<std::size_t>(cellsPerSide) * cellsPerSide]) {}

HeightMap::HeightQuadrant::~HeightQuadrant() = default;

void HeightMap::HeightQuadrant::setTexture(int index, int rotation) {
    textureIndex_ = index;
    textureRotation_ = rotation;
    dirty_ = true;
}

// ---------------------------------------------------------------- building

HeightMap::HeightMap(int blocksPerSide, int cellsPerBlockSide, std::unique_ptr<IFieldCatalogs> catalogs)
    : blocksPerSide_(blocksPerSide),
      cellsPerBlockSide_(cellsPerBlockSide),
      verticesPerSide_(blocksPerSide * cellsPerBlockSide + 1),
      cellSize_(kDefaultCellSize),
      fieldWidth_(0.0f),
      vertices_(static_cast<std::size_t>(verticesPerSide_) * verticesPerSide_, D3DXVECTOR3(0.0f, 0.0f, 0.0f)),
      normals_(vertices_.size(), D3DXVECTOR3(0.0f, 1.0f, 0.0f)),
      shadows_(vertices_.size(), 0),
      catalogs_(std::move(catalogs)) {
    // Block (x, z) is stored at z * blocksPerSide + x, the index getBlock computes; the two must
    // change together.
    blocks_.reserve(static_cast<std::size_t>(blocksPerSide) * blocksPerSide);
    for (int z = 0; z < blocksPerSide; ++z) {
        for (int x = 0; x < blocksPerSide; ++x) blocks_.push_back(std::make_unique<HeightQuadrant>(x, z, cellsPerBlockSide));
    }
    // Needs the blocks and vertices to exist, as it lays out the lattice and then computes the
    // bounds of each block.
    setCellSize(kDefaultCellSize);
}

HeightMap::~HeightMap() = default;

// Spreads the lattice evenly round the origin and leaves the heights alone. With 32 cells of 20
// the width is 640, so x runs from -320 at i = 0 to 320 at i = 32.
void HeightMap::setCellSize(float cellSize) {
    cellSize_ = cellSize;
    fieldWidth_ = static_cast<float>(cellsPerSide()) * cellSize;
    const float half = fieldWidth_ / 2.0f;
    for (int j = 0; j < verticesPerSide_; ++j) {
        for (int i = 0; i < verticesPerSide_; ++i) {
            D3DXVECTOR3& v = vertex(i, j);
            v.x = cellSize * static_cast<float>(i) - half;
            v.z = cellSize * static_cast<float>(j) - half;
        }
    }
    updateBlockBounds();
}

// Stands the object on the ground as it is now and stores it in the block under it. The object
// covers no cell until registerObjectsInCells runs. Positions off the field and names the
// catalogue refuses are ignored.
void HeightMap::placeObject(const std::string& name, const D3DXVECTOR3& position) {
    HeightQuadrant* block = getBlock(blockIndexOf(position.x), blockIndexOf(position.z));
    if (block == nullptr || catalogs_ == nullptr) return;
    const int index = catalogs_->registerObject(name);
    if (index < 0) return;
    const D3DXVECTOR3 ground(position.x, getHeight(position), position.z);
    for (const MapObjectPlacement& placement : block->placements_) {
        // The same object at exactly the same spot is kept once, so a repeated entry in the input
        // adds nothing.
        if (placement.nameIndex == index && placement.position == ground) return;
    }
    MapObjectPlacement& placement = block->placements_.emplace_back();
    placement.position = ground;
    placement.nameIndex = index;
    placement.instance.fromAttribute(&catalogs_->objectAttribute(index));
}

// Must be called after heights change: it renews the spheres that blockHitByRay tests first and
// sets the placed objects back on the ground.
void HeightMap::updateBlockBounds() {
    const int m = cellsPerBlockSide_;
    for (const auto& block : blocks_) {
        const int i = block->blockX_ * m;
        const int j = block->blockZ_ * m;
        const D3DXVECTOR3& first = vertex(i, j);
        const D3DXVECTOR3 centre = (first + vertex(i + m, j) + vertex(i, j + m) + vertex(i + m, j + m)) * 0.25f;
        const D3DXVECTOR3 toFirst = first - centre;
        // The sphere comes from the four corner vertices: their mean is the centre and the
        // distance to the first corner the radius. A flat block of 16 cells of 20 gets a radius of
        // about 226.
        block->bounds_ = {centre, std::sqrt(vec3Dot(toFirst, toFirst))};
        for (MapObjectPlacement& placement : block->placements_) placement.position.y = getHeight(placement.position);
    }
}

void HeightMap::computeNormals() {
    const int count = verticesPerSide_;
    std::vector<int> contributions(vertices_.size(), 0);
    for (D3DXVECTOR3& n : normals_) n = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    auto add = [&](int i, int j, const D3DXVECTOR3& n) {
        normals_[j * count + i] += n;
        ++contributions[j * count + i];
    };
    // Each pair of rows as a strip A0 B0 A1 B1 ..., A on row r, B on row r + 1.
    for (int r = 0; r + 1 < count; ++r) {
        for (int c = 1; c < count; ++c) {
            const D3DXVECTOR3& a0 = vertex(c - 1, r);
            const D3DXVECTOR3& b0 = vertex(c - 1, r + 1);
            const D3DXVECTOR3& a1 = vertex(c, r);
            const D3DXVECTOR3& b1 = vertex(c, r + 1);
            D3DXVECTOR3 n;
            // b0 - a0 runs along z and a1 - b0 back across the cell, an order that makes the
            // normal point up; the second triangle's edges are ordered to do the same. The first
            // normal is added to the two corners on row r, the second to the two on row r + 1.
            vec3Cross(&n, b0 - a0, a1 - b0);
            add(c - 1, r, n);
            add(c, r, n);
            vec3Cross(&n, a1 - b1, b0 - a1);
            add(c - 1, r + 1, n);
            add(c, r + 1, n);
        }
    }
    for (std::size_t k = 0; k < normals_.size(); ++k) {
        // Zero occurs only in a field of no blocks, whose single vertex touches no triangle; the
        // test avoids dividing by it.
        if (contributions[k] == 0) continue;
        normals_[k] /= static_cast<float>(contributions[k]);
        normalizeSafe(&normals_[k]);
    }
}

// Rebuilds the contents of the cells from the placements and resets each instance on the way. The
// cells keep plain pointers to the instances inside the placements, so an instance must stay where
// it is while a cell lists it.
void HeightMap::registerObjectsInCells() {
    CriticalSection::Guard guard(lock_);
    // All cells are emptied before any object is entered. A footprint can reach into a
    // neighbouring block, and clearing block by block while entering would wipe what an earlier
    // block had put there.
    for (const auto& block : blocks_) {
        const int cells = cellsPerBlockSide_ * cellsPerBlockSide_;
        for (int k = 0; k < cells; ++k) block->cells_[k].clear();
    }
    for (const auto& block : blocks_) {
        for (MapObjectPlacement& placement : block->placements_) {
            placement.instance.reset();
            forFootprint(placement, [&](Sector& sector) { sector.addObject(&placement.instance); });
        }
    }
}

// Visits the cells an object covers. The footprint holds offsets from the object's own cell,
// lowest x and z first, then the x and z to stop before. {-1, 0, 2, 1} covers three cells in a row
// along x; cells that fall off the field are skipped.
template <class Visit>
void HeightMap::forFootprint(const MapObjectPlacement& placement, Visit visit) const {
    const std::int32_t* footprint = placement.instance.attribute()->footprint;
    GridAddress address;
    toGridAddress(&address, placement.position);
    for (int dx = footprint[0]; dx < footprint[2]; ++dx) {
        for (int dz = footprint[1]; dz < footprint[3]; ++dz) {
            if (Sector* sector = offsetCell(address, dx, dz)) visit(*sector);
        }
    }
}

// ---------------------------------------------------------------- animation

void HeightMap::setGatheredBlocks(std::vector<HeightQuadrant*> blocks) {
    CriticalSection::Guard guard(lock_);
    gathered_ = std::move(blocks);
}

// Returns a copy, so the caller can walk the list after the lock is released while another thread
// replaces it.
std::vector<HeightMap::HeightQuadrant*> HeightMap::gatheredBlocks() const {
    CriticalSection::Guard guard(lock_);
    return gathered_;
}

// Advances the objects of the gathered blocks only; those in other blocks stand still until their
// block is gathered.
void HeightMap::tick(std::int32_t units) {
    CriticalSection::Guard guard(lock_);
    for (HeightQuadrant* block : gathered_) {
        for (MapObjectPlacement& placement : block->placements_) placement.instance.advance(units);
    }
}

// ---------------------------------------------------------------- self-shadow

bool HeightMap::blockHitByRay(const HeightQuadrant& block, const D3DXVECTOR3& origin,
                              const D3DXVECTOR3& direction) const {
    // The sphere test is cheap and spares most blocks the walk over two triangles per cell.
    if (!block.bounds_.intersectsRay(origin, direction)) return false;
    auto sameSign = [](float p, float q, float r) { return (p > 0 && q > 0 && r > 0) || (p < 0 && q < 0 && r < 0); };
    // The sign tells on which side of the plane through the ray's origin and the edge u-v the
    // direction points.
    auto side = [&](const D3DXVECTOR3& u, const D3DXVECTOR3& v) {
        D3DXVECTOR3 n;
        return vec3Dot(direction, *vec3Cross(&n, u, v));
    };
    const int m = cellsPerBlockSide_;
    const int i0 = block.blockX_ * m;
    const int j0 = block.blockZ_ * m;
    for (int r = 0; r < m; ++r) {
        for (int c = 1; c <= m; ++c) {
            const D3DXVECTOR3 a = vertex(i0 + c - 1, j0 + r) - origin;
            const D3DXVECTOR3 b = vertex(i0 + c, j0 + r) - origin;
            const D3DXVECTOR3 cc = vertex(i0 + c - 1, j0 + r + 1) - origin;
            const D3DXVECTOR3 d = vertex(i0 + c, j0 + r + 1) - origin;
            // Corners are relative to the origin, so a dot product of zero or less means a corner
            // that is not ahead of the ray. Such a cell is left out, because the sign test alone
            // would also accept triangles behind the origin.
            if (vec3Dot(a, direction) <= 0 || vec3Dot(b, direction) <= 0 || vec3Dot(cc, direction) <= 0 ||
                vec3Dot(d, direction) <= 0)
                continue;
            // The ray passes through a triangle when it lies on the same side of all three edges,
            // taken in one turning direction. Either sign will do, since the ray may meet the
            // ground from above or below. The two triangles share the edge b-cc.
            if (sameSign(side(cc, a), side(a, b), side(b, cc)) || sameSign(side(b, cc), side(d, b), side(cc, d)))
                return true;
        }
    }
    return false;
}

// Marks a vertex as shadowed when a ray from it along direction meets the terrain. The cost grows
// with vertices times blocks visited, and the search for a vertex stops at its first hit.
void HeightMap::castTerrainShadows(const D3DXVECTOR3& direction) {
    constexpr int kRings = 30;
    D3DXVECTOR3 toLight = direction;
    normalizeSafe(&toLight);
    std::fill(shadows_.begin(), shadows_.end(), 0);
    for (int j = 1; j < verticesPerSide_; ++j) {
        for (int i = 0; i < verticesPerSide_; ++i) {
            // The start is lifted by one unit so that the ray does not begin in the very surface
            // it is tested against.
            const D3DXVECTOR3 origin = vertex(i, j) + D3DXVECTOR3(0.0f, 1.0f, 0.0f);
            int bx = blockIndexOf(origin.x);
            int bz = blockIndexOf(origin.z);
            // bx and bz are captured by reference, so each call tests the block the spiral has
            // just moved to. Blocks off the field count as no hit, and the spiral goes on past
            // them.
            auto hit = [&] {
                const HeightQuadrant* block = getBlock(bx, bz);
                return block != nullptr && blockHitByRay(*block, origin, toLight);
            };
            // The ray's own block, then a square spiral round it.
            bool shadowed = hit();
            int step = 1;
            // Ring 1 moves one block in +x and one in +z, ring 2 two in -x and two in -z, ring 3
            // three forward again. After 30 rings the walk has reached 15 blocks to each side.
            for (int ring = 1; ring <= kRings && !shadowed; ++ring, step = -step) {
                for (int s = 0; s < ring && !shadowed; ++s) {
                    bx += step;
                    shadowed = hit();
                }
                for (int s = 0; s < ring && !shadowed; ++s) {
                    bz += step;
                    shadowed = hit();
                }
            }
            shadows_[j * verticesPerSide_ + i] = shadowed ? 1 : 0;
        }
    }
    for (const auto& block : blocks_) block->dirty_ = true;
}

// ---------------------------------------------------------------- queries

int HeightMap::blockIndexOf(float coordinate) const {
    const double blockSize = static_cast<double>(cellsPerBlockSide_) * cellSize_;
    // Truncation is toward zero, so a coordinate up to one block below the low edge still yields
    // block 0. With blocks of 320 on a field 640 wide, 100 gives 420 / 320, block 1.
    return truncOr((coordinate + fieldWidth_ / 2.0) / blockSize, -1);
}

const D3DXVECTOR3* HeightMap::groundTriangle(const D3DXVECTOR3& position, D3DXVECTOR3* normal) const {
    // A field of no blocks has one vertex and no cell.
    if (verticesPerSide_ < 2) return nullptr;
    const float limit = static_cast<float>(verticesPerSide_ - 1);
    const float fx = static_cast<float>((position.x + fieldWidth_ / 2.0) / cellSize_);
    const float fz = static_cast<float>((position.z + fieldWidth_ / 2.0) / cellSize_);
    // trunc(f) is in 0..N-2 exactly for f in (-1, N - 1), N >= 2.
    if (!(fx > -1.0f && fx < limit && fz > -1.0f && fz < limit)) return nullptr;
    const int ix = static_cast<int>(fx);
    const int iz = static_cast<int>(fz);
    // The cell is split by the diagonal from (ix + 1, iz) to (ix, iz + 1). Fractions 0.7 and 0.6
    // lie beyond it, as 0.7 > 0.4, and use the corner (ix + 1, iz + 1); 0.2 and 0.3 use (ix, iz).
    const bool far = (fx - ix) > 1.0f - (fz - iz);
    const D3DXVECTOR3& p = far ? vertex(ix + 1, iz + 1) : vertex(ix, iz);
    *normal = triangleNormal(p, vertex(ix + 1, iz), vertex(ix, iz + 1));
    return &p;
}

float HeightMap::getHeight(const D3DXVECTOR3& position) const {
    D3DXVECTOR3 n;
    const D3DXVECTOR3* p = groundTriangle(position, &n);
    if (p == nullptr) return 0.0f;
    // Solves the triangle's plane for y at the given x and z. Length and sign of the normal cancel
    // in the division, so it need not be normalised. The y of position is not used.
    return p->y + (n.x * (p->x - position.x) + n.z * (p->z - position.z)) / n.y;
}

D3DXVECTOR3* HeightMap::getNormal(D3DXVECTOR3* out, const D3DXVECTOR3& position) const {
    if (groundTriangle(position, out) == nullptr) {
        *out = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
        return out;
    }
    // groundTriangle's normal points down for the near triangle and up for the far one, as their
    // corners turn in opposite directions.
    if (out->y < 0.0f) *out = -*out;
    normalizeSafe(out);
    return out;
}

GridAddress* HeightMap::toGridAddress(GridAddress* out, const D3DXVECTOR3& position) const {
    const int m = cellsPerBlockSide_;
    // Both divisions below keep a negative sign in the block or the cell part: -1 with 16 cells a
    // block gives block 0, cell -1. getBlockOf refuses either.
    const int gx = truncOr((position.x + fieldWidth_ / 2.0) / cellSize_, -1);
    const int gz = truncOr((position.z + fieldWidth_ / 2.0) / cellSize_, -1);
    *out = {gx / m, gz / m, gx % m, gz % m};
    return out;
}

D3DXVECTOR3* HeightMap::getGridPosition(D3DXVECTOR3* out, const GridAddress& address) const {
    const float block = static_cast<float>(cellsPerBlockSide_) * cellSize_;
    // Half a cell less than half the field, so the result is the cell's centre. On a field 640
    // wide with cells of 20, cell 0 of block 0 lies at -310.
    const float origin = fieldWidth_ / 2.0f - cellSize_ / 2.0f;
    out->x = cellSize_ * static_cast<float>(address.cellX) + block * static_cast<float>(address.blockX) - origin;
    out->z = cellSize_ * static_cast<float>(address.cellZ) + block * static_cast<float>(address.blockZ) - origin;
    out->y = 0.0f;
    out->y = getHeight(*out);
    return out;
}

HeightMap::HeightQuadrant* HeightMap::getBlock(int blockX, int blockZ) const {
    if (blockX < 0 || blockZ < 0 || blockX >= blocksPerSide_ || blockZ >= blocksPerSide_) return nullptr;
    return blocks_[static_cast<std::size_t>(blockZ) * blocksPerSide_ + blockX].get();
}

HeightMap::Sector* HeightMap::getBlockOf(const GridAddress& address) const {
    HeightQuadrant* block = getBlock(address.blockX, address.blockZ);
    const int m = cellsPerBlockSide_;
    if (block == nullptr || address.cellX < 0 || address.cellZ < 0 || address.cellX >= m || address.cellZ >= m)
        return nullptr;
    return &block->cell(address.cellX, address.cellZ);
}

// x and z count cells over the whole field and must lie within it; unlike getBlockOf, nothing is
// checked. With 16 cells a block, x = 37 is cell 5 of block 2.
HeightMap::Sector& HeightMap::cellAt(int x, int z) const {
    const int m = cellsPerBlockSide_;
    return getBlock(x / m, z / m)->cell(x % m, z % m);
}

HeightMap::Sector* HeightMap::offsetCell(const GridAddress& address, int dx, int dz) const {
    GridAddress moved;
    address.offset(&moved, dx, dz, cellsPerBlockSide_);
    return moved.isValid() ? getBlockOf(moved) : nullptr;
}

// Lets pushable objects in the unit's cell react, then moves the unit to an edge of the cell if
// the cell is impassable. Returns 0 when the unit was not moved, otherwise the side it left by: 1
// for -x, 2 for +x, 4 for -z, 8 for +z.
int HeightMap::collideUnit(D3DXVECTOR3* position) {
    GridAddress address;
    toGridAddress(&address, *position);
    Sector* sector = address.isValid() ? getBlockOf(address) : nullptr;
    if (sector == nullptr) return 0;
    D3DXVECTOR3 centre;
    getGridPosition(&centre, address);
    {
        CriticalSection::Guard guard(lock_);
        for (MapObjectInstance* instance : sector->objects_) {
            if (instance->canBePushed()) instance->push(*position - centre);
        }
    }
    if (!sector->isImpassable()) return 0;

    const float dx = position->x - centre.x;
    const float dz = position->z - centre.z;
    const int sx = dx < 0.0f ? -1 : 1;
    const int sz = dz < 0.0f ? -1 : 1;
    const Sector* xNeighbour = offsetCell(address, sx, 0);
    const Sector* zNeighbour = offsetCell(address, 0, sz);
    // The unit leaves by the nearer edge unless the cell behind it is impassable, and then along
    // the other axis; a neighbour off the field counts as open. With dx = 6, dz = -3 and the +x
    // cell open, x moves to the +x edge and the result is 2.
    const bool alongX = std::fabs(dz) <= std::fabs(dx)
                            ? (xNeighbour == nullptr || !xNeighbour->isImpassable())
                            : (zNeighbour != nullptr && zNeighbour->isImpassable());
    if (alongX) {
        position->x = centre.x + static_cast<float>(sx) * cellSize_ / 2.0f;
        return dx < 0.0f ? 1 : 2;
    }
    position->z = centre.z + static_cast<float>(sz) * cellSize_ / 2.0f;
    return dz < 0.0f ? 4 : 8;
}

// Needs a catalogue, which intersectSegment checks beforehand, and lock_ held by the caller. The
// loop goes on after a hit and passes end on to each box test, so *hit is the last placement
// accepted.
bool HeightMap::hitObjects(HeightQuadrant& block, const D3DXVECTOR3& start, D3DXVECTOR3* end,
                           MapObjectPlacement** hit) const {
    bool any = false;
    for (MapObjectPlacement& placement : block.placements_) {
        // Objects without hit points left no longer stop anything.
        if (!(placement.instance.hitPoints() > 0.0f)) continue;
        if (catalogs_->objectBox(placement.nameIndex).intersectSegment(placement.position, start, end)) {
            *hit = &placement;
            any = true;
        }
    }
    return any;
}

// Each covered cell keeps its impassable bit only while the object that now
// decides it (the latest one still standing) is itself impassable, so a cell
// that another live obstacle covers stays blocked.
void HeightMap::freeCellsOf(const MapObjectPlacement& placement) {
    // The caller holds lock_. Path nodes look at the cell during the search, so clearing the bit
    // opens a route without building the grid again.
    forFootprint(placement, [](Sector& sector) {
        if (!sector.isImpassable()) return;
        bool blocked = false;
        for (const MapObjectInstance* other : sector.objects_) {
            // A destroyed object stays in the cell's list and is passed over here. If no object is
            // left standing, blocked stays false and the cell opens.
            if (other->isDestroyed()) continue;
            const MapObjectAttribute& attribute = *other->attribute();
            blocked = attribute.kind != MapObjectAttribute::kNonHitrect && !attribute.walkThrough && attribute.obstacle;
            break;
        }
        if (!blocked) sector.setFlags(sector.flags() & ~kImpassable);
    });
}

// Follows a segment against objects, then against the ground. True means it was stopped, by an
// object that left less than 1 of power or by ground above its end, to which the end is then
// raised.
bool HeightMap::intersectSegment(const D3DXVECTOR3& start, D3DXVECTOR3* end, float* power) {
    if (catalogs_ != nullptr) {
        CriticalSection::Guard guard(lock_);
        HeightQuadrant* startBlock = getBlock(blockIndexOf(start.x), blockIndexOf(start.z));
        HeightQuadrant* endBlock = getBlock(blockIndexOf(end->x), blockIndexOf(end->z));
        MapObjectPlacement* hit = nullptr;
        if (startBlock != nullptr) hitObjects(*startBlock, start, end, &hit);
        // The end's block is searched only if the start's gave no hit, and not twice when both
        // ends share a block.
        if (hit == nullptr && endBlock != nullptr && endBlock != startBlock) hitObjects(*endBlock, start, end, &hit);
        if (hit != nullptr) {
            if (hit->instance.absorb(power) && hit->instance.attribute()->obstacle) freeCellsOf(*hit);
            // With 1 or more of power left the segment is not stopped by the object, and its end
            // still has to pass the ground test.
            if (*power < 1.0f) return true;
        }
    }
    const float ground = getHeight(*end);
    if (ground > end->y) {
        end->y = ground;
        return true;
    }
    return false;
}

}  // namespace QZCommonLib
