// The battle field: a square height grid cut into n x n blocks of m x m cells.
// It answers the ground queries of units, bullets, effects and cameras
// (height, normal, grid address, unit collision with impassable cells, the
// bullet segment test), keeps the cells' attributes with the map objects that
// stand in them, and owns the path-finding grid built over the cells.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/maths/GridAddress.h"
#include "commonlib/field/IFieldCatalogs.h"
#include "commonlib/field/MapObjectInstance.h"
#include "commonlib/models/TimeKeeper.h"

#include <d3d9types.h>
#include <d3dx9math.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <forward_list>
#include <memory>
#include <string>
#include <vector>

namespace QZCommonLib {

class AStarNodeAttr;
class MappedRoad;
class QuadrantDrawResources;
class QuadrantMesh;
class SkyObjectHolder;
struct ViewFrustum;

// Coordinates: x right, z forward, y up, the field centred on the origin.
// Vertex (column i, row j) lies at x = cell size x i - half width, z likewise,
// half width = n x m x cell size / 2; every query uses that one origin.
//
// Threads: built on the set-up thread; queried by the battle logic and the
// background worker (route searches); ticked by the time keeper. Cell flags
// are atomic, so a search may read them while a bullet clears them;
// map-object state and the gathered blocks are changed and read only under
// the map's object lock.
class HeightMap {
public:
    // ------------------------------------------------------------ cells

    enum SectorFlag : std::uint16_t {
        kImpassable = 1,  // units are pushed out, routes go round
        kObjectHere = 2,  // an object stands here: the path grid uses single cells
    };

    // One cell.
    class Sector {
    public:
        std::uint16_t value() const { return value_; }
        std::uint16_t flags() const { return flags_.load(std::memory_order_relaxed); }
        bool isImpassable() const { return (flags() & kImpassable) != 0; }
        void setFlags(std::uint16_t flags) { flags_.store(flags, std::memory_order_relaxed); }
        // The path node covering the cell (set by buildPathGrid).
        AStarNodeAttr* pathNode() const { return pathNode_; }
        // The objects whose footprint covers the cell, the latest first.
        const std::forward_list<MapObjectInstance*>& objects() const { return objects_; }

    private:
        friend class HeightMap;
        // Pushes the instance and lets it decide the cell's value and flags.
        void addObject(MapObjectInstance* instance);
        void clear();

        std::uint16_t value_ = 0;  // 100 where a walk-through object stands
        std::atomic<std::uint16_t> flags_{0};
        AStarNodeAttr* pathNode_ = nullptr;
        std::forward_list<MapObjectInstance*> objects_;
    };

    // A map object placed in a block.
    struct MapObjectPlacement {
        D3DXVECTOR3 position;
        int nameIndex;  // in the map-object catalogue
        MapObjectInstance instance;
    };

    // ------------------------------------------------------------ blocks

    class HeightQuadrant {
    public:
        HeightQuadrant(int blockX, int blockZ, int cellsPerSide);
        ~HeightQuadrant();
        HeightQuadrant(const HeightQuadrant&) = delete;
        HeightQuadrant& operator=(const HeightQuadrant&) = delete;

        int blockX() const { return blockX_; }
        int blockZ() const { return blockZ_; }
        // Cell (cellX, cellZ) of this block, both in 0..m-1.
        Sector& cell(int cellX, int cellZ) { return cells_[cellZ * cellsPerSide_ + cellX]; }
        const Sector& cell(int cellX, int cellZ) const { return cells_[cellZ * cellsPerSide_ + cellX]; }

        // Centre = mean of the four corner vertices, radius = distance to the first.
        const Sphere& bounds() const { return bounds_; }
        // Index into the map-texture catalogue (-1 untextured) and its rotation.
        int textureIndex() const { return textureIndex_; }
        int textureRotation() const { return textureRotation_; }
        void setTexture(int index, int rotation);
        // The block's vertices must be refilled before its next draw.
        bool isDirty() const { return dirty_; }
        void setDirty(bool dirty) { dirty_ = dirty; }

        // Stable addresses: cells point at the instances.
        const std::deque<MapObjectPlacement>& placements() const { return placements_; }

        // Drawing (main thread, through the framework). The
        // surface with its texture (the mesh made and refilled as needed),
        // and with showGrid the cell lines, the outline and the lines of
        // every fourth block.
        void draw(HeightMap& map, bool showGrid);
        // The cells the selector picks, as a translucent overlay lifted by 1.
        void drawSelectedCells(HeightMap& map, bool (*selector)(const Sector&));
        // The placements' models, in list order (under the map's object lock).
        void drawObjects(const HeightMap& map) const;

    private:
        friend class HeightMap;
        QuadrantMesh& mesh(HeightMap& map);

        int blockX_, blockZ_, cellsPerSide_;
        Sphere bounds_;
        int textureIndex_;
        int textureRotation_;
        bool dirty_;
        std::deque<MapObjectPlacement> placements_;
        std::unique_ptr<Sector[]> cells_;
        std::unique_ptr<QuadrantMesh> mesh_;  // made on the first draw
    };

    // ------------------------------------------------------------ building

    // n x n blocks of m x m cells, cell size 20, flat at height 0. The map
    // objects come from catalogs (may be null: no objects, no textures).
    HeightMap(int blocksPerSide, int cellsPerBlockSide, std::unique_ptr<IFieldCatalogs> catalogs = nullptr);
    ~HeightMap();
    HeightMap(const HeightMap&) = delete;
    HeightMap& operator=(const HeightMap&) = delete;

    // Lays the vertices out for a new cell size (x and z; heights stay).
    void setCellSize(float cellSize);
    // Vertex (i, j), row j = z index, column i = x index, both in 0..N-1.
    D3DXVECTOR3& vertex(int i, int j) { return vertices_[j * verticesPerSide_ + i]; }
    const D3DXVECTOR3& vertex(int i, int j) const { return vertices_[j * verticesPerSide_ + i]; }
    const D3DXVECTOR3& vertexNormal(int i, int j) const { return normals_[j * verticesPerSide_ + i]; }

    // Places a map object by name at (x, z), on the ground. Dropped when the
    // position is off the field or the catalogue has no such name; placed
    // once when the block already holds the same name at the same position.
    void placeObject(const std::string& name, const D3DXVECTOR3& position);
    // Block bounds and the heights of the placed objects, after heights changed.
    void updateBlockBounds();
    // Vertex normals: the mean of the adjacent strip triangles' normals.
    void computeNormals();
    // Every cell's value, flags and objects afresh from the placements, which
    // are reset to their attributes' hit points.
    void registerObjectsInCells();
    // The path-finding grid over the cells (replacing any earlier one): single
    // cells where objects stand or cells are impassable, squares of 2 and 4
    // cells in open ground.
    void buildPathGrid();
    // Marks each vertex whose ray toward the light (direction) meets the ground.
    void castTerrainShadows(const D3DXVECTOR3& direction);
    // A road's points, in the order its ribbon follows them.
    void addRoad(std::vector<D3DXVECTOR3> points) { roads_.push_back(std::move(points)); }

    // ------------------------------------------------------------ animation

    // The blocks whose map objects move on with time: those the last drawing
    // pass chose round the camera. Kept as a copy.
    void setGatheredBlocks(std::vector<HeightQuadrant*> blocks);
    // Advances the map objects of the gathered blocks by time-keeper units;
    // the time keeper calls it from the map's construction to its destruction.
    void tick(std::int32_t units);
    // The blocks gathered by the last drawing pass (a copy).
    std::vector<HeightQuadrant*> gatheredBlocks() const;
    // Held while map-object state is read (drawing) or written.
    const CriticalSection& objectLock() const { return lock_; }

    // ------------------------------------------------------------ drawing
    // Main thread, through the framework; render states around
    // the calls are the caller's.

    // Draws every road (with the road material), then chooses the blocks
    // round the eye on a square spiral (within the
    // frustum when one is given), draws each (with drawBlocks) as it is
    // chosen, hands them to the tick and, with drawObjects, draws their map
    // objects (and, when showImpassable is set, the impassable-cell overlay).
    // The drawing resources and the block textures are made on the first call.
    void drawAround(const ViewFrustum* frustum, const D3DXVECTOR3& eye, bool drawObjects, bool drawBlocks);
    // The map objects of the blocks the last pass gathered.
    void drawGatheredObjects();
    // Gives every textured block's catalogue material its texture.
    void loadBlockTextures();
    // The overlay's selector: impassable cells.
    static bool condCantAcross(const Sector& sector) { return sector.isImpassable(); }

    void setShowGrid(bool show) { showGrid_ = show; }
    void setShowImpassable(bool show) { showImpassable_ = show; }
    // Vertex colour of self-shadowed vertices (unshadowed ones are white).
    void setShadowColour(D3DCOLOR colour);
    D3DCOLOR shadowColour() const { return shadowColour_; }
    // The sky model "Resource\SkyObject\sora.gdt" that the scene renderer
    // draws round the eye, loaded on the first call (the model loader's
    // errors reach the caller).
    SkyObjectHolder* skyHolder();

    // ------------------------------------------------------------ layout

    int blocksPerSide() const { return blocksPerSide_; }
    int cellsPerBlockSide() const { return cellsPerBlockSide_; }
    int cellsPerSide() const { return blocksPerSide_ * cellsPerBlockSide_; }
    int verticesPerSide() const { return verticesPerSide_; }
    float cellSize() const { return cellSize_; }
    float fieldWidth() const { return fieldWidth_; }
    bool isShadowed(int i, int j) const { return shadows_[j * verticesPerSide_ + i] != 0; }
    IFieldCatalogs* catalogs() const { return catalogs_.get(); }
    const std::vector<std::unique_ptr<AStarNodeAttr>>& pathNodes() const { return pathNodes_; }
    const std::vector<std::vector<D3DXVECTOR3>>& roads() const { return roads_; }

    // ------------------------------------------------------------ queries

    // Ground height under (x, z) of the position (y ignored); 0 off the grid.
    float getHeight(const D3DXVECTOR3& position) const;
    // Unit upward normal of the ground triangle under (x, z); (0, 1, 0) off the grid.
    D3DXVECTOR3* getNormal(D3DXVECTOR3* out, const D3DXVECTOR3& position) const;
    // The cell under (x, z); positions before or left of the field give
    // negative components, positions beyond it block indexes of n or more.
    GridAddress* toGridAddress(GridAddress* out, const D3DXVECTOR3& position) const;
    // Centre of the addressed cell on the ground.
    D3DXVECTOR3* getGridPosition(D3DXVECTOR3* out, const GridAddress& address) const;
    // Null when an index is outside 0..n-1.
    HeightQuadrant* getBlock(int blockX, int blockZ) const;
    // Null when the block is off the grid or a cell index outside 0..m-1.
    Sector* getBlockOf(const GridAddress& address) const;
    // The cell at (x, z) in cells over the whole field, both in 0..S-1.
    Sector& cellAt(int x, int z) const;

    // Pushes a unit at *position out of an impassable cell onto the edge of
    // the nearer passable neighbour, and knocks over the collidable objects of
    // its cell. Returns the side it was pushed to: 0 none, 1 toward -x, 2 +x,
    // 4 -z, 8 +z.
    int collideUnit(D3DXVECTOR3* position);

    // A bullet from start to *end with *power: the objects of the start block
    // (then of the end block) take the nearest hit, which moves *end to it and
    // spends the power; a destroyed obstacle frees its cells. True when the
    // bullet stops there (power below 1) or when *end lies under the ground,
    // which lifts it onto the ground. Only the end point meets the ground.
    bool intersectSegment(const D3DXVECTOR3& start, D3DXVECTOR3* end, float* power);

private:
    int blockIndexOf(float coordinate) const;
    // The corner of the ground triangle under the position that the height is
    // measured from, with the triangle's (unnormalised) normal in *normal;
    // null off the grid and on a field without cells.
    const D3DXVECTOR3* groundTriangle(const D3DXVECTOR3& position, D3DXVECTOR3* normal) const;
    // The neighbour cell of an address moved by (dx, dz) cells; null off the grid.
    Sector* offsetCell(const GridAddress& address, int dx, int dz) const;
    // Calls visit(sector) for every cell of the placement's footprint.
    template <class Visit>
    void forFootprint(const MapObjectPlacement& placement, Visit visit) const;
    bool hitObjects(HeightQuadrant& block, const D3DXVECTOR3& start, D3DXVECTOR3* end,
                    MapObjectPlacement** hit) const;
    void freeCellsOf(const MapObjectPlacement& placement);
    bool blockHitByRay(const HeightQuadrant& block, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) const;

    const int blocksPerSide_;
    const int cellsPerBlockSide_;
    const int verticesPerSide_;
    float cellSize_;
    float fieldWidth_;
    std::vector<D3DXVECTOR3> vertices_;
    std::vector<D3DXVECTOR3> normals_;
    std::vector<std::uint8_t> shadows_;
    std::vector<std::unique_ptr<HeightQuadrant>> blocks_;  // row-major, row = block z
    std::unique_ptr<IFieldCatalogs> catalogs_;
    std::vector<std::unique_ptr<AStarNodeAttr>> pathNodes_;
    std::vector<std::vector<D3DXVECTOR3>> roads_;
    std::vector<HeightQuadrant*> gathered_;
    std::unique_ptr<QuadrantDrawResources> drawResources_;
    std::vector<std::unique_ptr<MappedRoad>> roadRibbons_;  // made with the drawing resources
    std::unique_ptr<SkyObjectHolder> sky_;                  // made by the first skyHolder
    bool showGrid_ = false;
    bool showImpassable_ = false;
    D3DCOLOR shadowColour_ = 0xFF0000FFu;
    // Guards the map objects' instances, the cell lists' decisions and the
    // gathered blocks.
    CriticalSection lock_;

    // The map's registration with the time keeper, made last and dropped
    // first, so that no tick meets a map half built or half destroyed.
    class Ticker : public ATimeTicker {
    public:
        explicit Ticker(HeightMap& map) : map_(map) {}
        void tick(std::int32_t units) override { map_.tick(units); }

    private:
        HeightMap& map_;
    };
    Ticker ticker_{*this};
};

}  // namespace QZCommonLib
