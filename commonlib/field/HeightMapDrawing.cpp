// The map's drawing: blocks chosen round the eye, their surfaces, overlays
// and map objects.
#include "commonlib/field/HeightMap.h"

#include "commonlib/field/MapObject3D.h"
#include "commonlib/field/MappedRoad.h"
#include "commonlib/field/QuadrantDrawResources.h"
#include "commonlib/field/QuadrantMesh.h"
#include "commonlib/render/SkyObjects.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/ViewFrustum.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace QZCommonLib {

namespace {

// Turn i of the spiral walks two legs of i blocks, so n turns visit at most 1 + n(n + 1) blocks:
// 931 for 30 turns, 2653 for 51.
constexpr int kTurnsWithFrustum = 30;
constexpr int kTurnsWithout = 51;

// The block index of a coordinate shifted to the field's corner, truncated
// toward zero; far-off values are held where the cast stays defined.
int spiralBlockIndex(float shifted, float blockWidth) {
    // Truncation folds both sides of the corner into block 0: with a width of 64, shifted values
    // of -30 and 30 both give index 0, while -70 gives -1.
    const float index = std::clamp(shifted / blockWidth, -1.0e6f, 1.0e6f);
    return static_cast<int>(index);
}

}  // namespace

// ---------------------------------------------------------------- a block

QuadrantMesh& HeightMap::HeightQuadrant::mesh(HeightMap& map) {
    // Builds the mesh on first use and refills it only when the block is dirty. The map's
    // drawResources_ must exist by then, since it is dereferenced here; drawAround creates it
    // before it draws any block.
    if (mesh_ == nullptr) {
        mesh_ = std::make_unique<QuadrantMesh>(*map.drawResources_);
        dirty_ = true;
    }
    if (dirty_) {
        const int m = cellsPerSide_;
        // Index of the block's first vertex in the map-wide arrays. Blocks step by m cells, not m
        // + 1 vertices, so neighbours share their border vertices. With m = 4 and 9 vertices a
        // side, block (1, 1) starts at 1 * 4 * 9 + 1 * 4 = 40, which is row 4, column 4. The fill
        // gets verticesPerSide_ as well, to step from row to row.
        const int at = blockZ_ * m * map.verticesPerSide_ + blockX_ * m;
        mesh_->fill({&map.vertices_[at], &map.normals_[at], &map.shadows_[at], map.verticesPerSide_, map.shadowColour_},
                    textureIndex_, textureRotation_);
        dirty_ = false;
    }
    return *mesh_;
}

void HeightMap::HeightQuadrant::draw(HeightMap& map, bool showGrid) {
    QuadrantMesh& surface = mesh(map);
    // Three cases end at the ground's own material: a negative texture index, a map without
    // catalogues, and a catalogue that answers null.
    SimpleMaterial* material = nullptr;
    if (textureIndex_ >= 0 && map.catalogs_ != nullptr) material = map.catalogs_->textureMaterial(textureIndex_);
    if (material == nullptr) material = &map.drawResources_->groundMaterial();
    material->apply(D3DTOP_MODULATE);
    surface.drawSurface();
    if (showGrid) surface.drawGrid(blockX_ % 4 == 0, blockZ_ % 4 == 0);
}

void HeightMap::HeightQuadrant::drawSelectedCells(HeightMap& map, bool (*selector)(const Sector&)) {
    QuadrantMesh& surface = mesh(map);
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    map.drawResources_->overlayMaterial().apply(D3DTOP_MODULATE);
    framework->pushMatrix();
    // Lifts the overlay one unit above the surface, whose cells it repeats; at equal depth the two
    // would flicker through each other.
    framework->translate(0.0f, 1.0f, 0.0f);
    framework->applyWorldMatrix();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The blended cells must not write depth, or they could hide what is drawn after them.
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    for (int row = 0; row < cellsPerSide_; ++row) {
        for (int column = 0; column < cellsPerSide_; ++column) {
            if (selector(cell(column, row))) surface.drawCell(column, row);
        }
    }
    // These states are set to fixed values, not to what the caller had, so a caller that needs
    // other values must set them again.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    framework->popMatrix();
}

// Reads the placements without locking; drawGatheredObjects holds the map's lock round the call.
void HeightMap::HeightQuadrant::drawObjects(const HeightMap& map) const {
    if (map.catalogs_ == nullptr) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    for (const MapObjectPlacement& placement : placements_) {
        MapObject3D* models = map.catalogs_->objectModels(placement.nameIndex);
        if (models == nullptr) continue;
        // MapObject3D::draw translates the top matrix. Without a push and pop for each placement
        // the offsets would add up: objects at x = 10 and x = 20 would appear at 10 and 30.
        framework->pushMatrix();
        models->draw(&placement);
        framework->popMatrix();
    }
}

// ---------------------------------------------------------------- the map

void HeightMap::setShadowColour(D3DCOLOR colour) {
    shadowColour_ = colour;
    // The colour goes into each mesh when it is filled, so every block needs a refill. The work is
    // put off until mesh() is next called for that block.
    for (const auto& block : blocks_) block->dirty_ = true;
}

SkyObjectHolder* HeightMap::skyHolder() {
    if (sky_ == nullptr) sky_ = std::make_unique<SkyObjectHolder>("Resource\\SkyObject\\sora.gdt");
    return sky_.get();
}

void HeightMap::loadBlockTextures() {
    if (catalogs_ == nullptr) return;
    for (const auto& block : blocks_) {
        if (block->textureIndex_ >= 0) catalogs_->loadTexture(block->textureIndex_);
    }
}

void HeightMap::drawAround(const ViewFrustum* frustum, const D3DXVECTOR3& eye, bool drawObjects, bool drawBlocks) {
    if (drawResources_ == nullptr) {
        // One-time set-up on the first draw. It comes before the roads and blocks because both use
        // these resources below. The extra 1 counts vertices: n cells in a row have n + 1 of them.
        drawResources_ = std::make_unique<QuadrantDrawResources>(cellsPerBlockSide_ + 1);
        for (const std::vector<D3DXVECTOR3>& points : roads_) roadRibbons_.push_back(std::make_unique<MappedRoad>(*this, points));
        loadBlockTextures();
    }
    drawResources_->roadMaterial().apply(D3DTOP_MODULATE);
    for (const auto& road : roadRibbons_) road->draw();
    std::vector<HeightQuadrant*> gathered;
    // Answers true only for a block that exists and passes the frustum test, which is what keeps
    // the spiral going. The block is gathered even when drawBlocks is false, so its objects can
    // still be drawn.
    auto visit = [&](int bx, int bz) {
        HeightQuadrant* block = getBlock(bx, bz);
        if (block == nullptr || (frustum != nullptr && !frustum->containsSphere(block->bounds_))) return false;
        gathered.push_back(block);
        if (drawBlocks) block->draw(*this, showGrid_);
        return true;
    };
    // The field is centred on the origin, so half its width moves the corner to 0. With a field of
    // 1024 and blocks of 64, an eye at x = 0 lands in block 512 / 64 = 8.
    const float half = fieldWidth_ / 2.0f;
    const float blockWidth = static_cast<float>(cellsPerBlockSide_) * cellSize_;
    int bx = spiralBlockIndex(eye.x + half, blockWidth);
    int bz = spiralBlockIndex(eye.z + half, blockWidth);
    visit(bx, bz);
    // Legs of 1, 1, 2, 2, 3, 3... blocks; the walk ends once four legs in a
    // row have added nothing.
    const int turns = frustum != nullptr ? kTurnsWithFrustum : kTurnsWithout;
    int idleLegs = 0;
    int sign = 1;
    for (int i = 1; i <= turns; ++i) {
        // Tested once a turn, after both legs. The first three turns (13 blocks with the centre)
        // run even if nothing is found, so an eye just off the field, or one whose own block is
        // culled, can still reach visible blocks.
        if (i > 3 && idleLegs > 3) break;
        // Counted before the leg is walked and zeroed by any hit, so a leg that finds a block
        // leaves the count at 0.
        ++idleLegs;
        for (int s = 0; s < i; ++s) {
            bx += sign;
            if (visit(bx, bz)) idleLegs = 0;
        }
        ++idleLegs;
        for (int s = 0; s < i; ++s) {
            bz += sign;
            if (visit(bx, bz)) idleLegs = 0;
        }
        // Flipping the sign after both legs makes the spiral: +1 in x and z, then -2, then +3,
        // each turn passing round the blocks already visited.
        sign = -sign;
    }
    // Must come before drawGatheredObjects, which takes its blocks from this stored list and not
    // from the local one.
    setGatheredBlocks(gathered);
    std::this_thread::yield();
    if (drawObjects) drawGatheredObjects();
}

void HeightMap::drawGatheredObjects() {
    if (drawResources_ == nullptr) return;  // nothing drawn yet
    const std::vector<HeightQuadrant*> blocks = gatheredBlocks();
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        if (k % 32 == 0) std::this_thread::yield();
        if (showImpassable_) blocks[k]->drawSelectedCells(*this, condCantAcross);
        // Held for one block at a time, so other threads can take the lock between blocks instead
        // of waiting for the whole pass.
        CriticalSection::Guard guard(lock_);
        blocks[k]->drawObjects(*this);
    }
}

}  // namespace QZCommonLib
