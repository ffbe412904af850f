/*
 * Keeps two off-screen pictures: the terrain, rendered when game information arrives or the device
 * is reset, and the map, composed from it with unit markers on top. Rendering the terrain fixes
 * the view size, which the sight buffer and the marker positions then share. The layout step sets
 * the scale, centre and full quad that composing reads, so update must run before the first
 * composeMap; until then the scale is zero and the quad has no area.
 */
#include "game/screens/WholeMap.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/base/CriticalSection.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/battle/IGameInformation.h"
#include "game/units/ICommandUnit.h"
#include "game/units/SightedEnemyMemory.h"

#include <optional>

namespace {

// The marker rectangles are given in pixels of a texture this size; these divisors turn them into
// texture coordinates and must change with it.
constexpr float kHudTextureWidth = 1024;
constexpr float kHudTextureHeight = 512;

}  // namespace

WholeMap::WholeMap(IDirect3DTexture9* hudTexture)
    : hudTexture_(hudTexture),
      terrain_(kMapPictureSize, kMapPictureSize, 1, D3DFMT_A8R8G8B8),
      map_(kMapPictureSize, kMapPictureSize, 1, D3DFMT_A8R8G8B8) {
    if (FAILED(QZCommonLib::createTextureFromResource(QZCommonLib::AbstractDX9Wrapper::getDevice(), kRadarTextureName,
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                                      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                                      nullptr, &radar_)))
        radar_ = nullptr;
    camera_.setOrtho(viewSize_, viewSize_, 1, 2048);
    // No game information is held yet, so this only creates the two targets.
    onResetDevice();
}

WholeMap::~WholeMap() { QZCommonLib::releaseResource(radar_); }

// Render targets live in the default pool, and a device reset fails while such resources exist.
// The radar texture is in the managed pool and survives, so it stays.
void WholeMap::onLostDevice() {
    terrain_.release();
    map_.release();
}

void WholeMap::onResetDevice() {
    terrain_.create();
    // The terrain target must exist before this, and its old contents did not survive the reset.
    // The map needs no such step, since it is composed anew.
    if (game_ != nullptr) renderTerrainInScene();
    map_.create();
}

void WholeMap::setGameInformation(IGameInformation* game) {
    // The comparison is by pointer, so a new height map inside the same game object does not cause
    // a new picture. Passing null keeps the last terrain picture but stops the markers.
    if (game == game_) return;
    game_ = game;
    if (game_ != nullptr) renderTerrainInScene();
}

// Needs game_ set, which both callers check. Scenes do not nest in Direct3D 9, so this must run
// while none is open.
void WholeMap::renderTerrainInScene() {
    QZCommonLib::HeightMap* field = game_->getHeightMap();
    if (field == nullptr) return;
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    device->BeginScene();
    renderTerrain(*field);
    device->EndScene();
}

void WholeMap::renderTerrain(QZCommonLib::HeightMap& field) {
    if (terrain_.texture() == nullptr || terrain_.surface() == nullptr) return;
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    {
        TopDownPass pass(device, terrain_);
        // A field 5000 wide gives a view of 8000, so it covers 5000 / 8000 x 512 = 320 pixels. The
        // size is set before the camera and sight buffer take it, which keeps the pictures on one
        // scale.
        viewSize_ = 1.6f * field.fieldWidth();
        lookDownOnField(camera_, 2048, viewSize_);
        sight_.setViewSize(viewSize_);
        // Opaque blue stays round the field, which fills the middle 320 x 320.
        pass.clear(0xFF0000F0);
        pass.setFlatStates();
        field.drawAround(nullptr, camera_.getCurrentEye(), true, true);
    }
    // These follow the closing of the block on purpose: the pass restores the saved states there
    // and would overwrite them.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
}

void WholeMap::update(float) { layoutQuads(); }

void WholeMap::layoutQuads() {
    const QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    if (framework == nullptr) return;
    const auto width = static_cast<float>(framework->getScreenWidth());
    const auto height = static_cast<float>(framework->getScreenHeight());
    // Sizes are laid out for 1024 x 768. A 1280 x 960 back buffer gives 1.25 on both axes and a
    // centre of (640, 0, 480 - 100 = 380).
    scaleX_ = width / 1024;
    scaleY_ = height / 768;
    centre_ = D3DXVECTOR3(width / 2, 0, height / 2 - 80 * scaleY_);
    // Half a texel. Direct3D 9 puts pixel centres at whole coordinates but texel centres at
    // halves, so at scale 1 this shift makes each pixel sample the middle of one texel.
    constexpr float half = 0.5f / kMapPictureSize;
    mapQuad({0, 0, kMapPictureSize * scaleX_, kMapPictureSize * scaleY_}, {half, half, 1 + half, 1 + half},
            fullQuad_);
}

void WholeMap::composeMap() {
    // Runs before the pass below opens, and even when the map target is missing.
    if (game_ != nullptr) sight_.render(*game_, radar_);
    if (map_.texture() == nullptr || map_.surface() == nullptr) return;
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    {
        TopDownPass pass(device, map_);
        lookDownOnField(camera_, 2048, viewSize_);
        pass.clear(0xFF000000);
        // With depth writes off, the terrain quad leaves no depth behind for the markers to be
        // tested against; draw order alone puts them on top.
        device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        drawMapQuad(device, terrain_.texture(), fullQuad_);
        if (game_ != nullptr) {
            // The sight memories change on the logic thread under this lock:
            // one frame's markers come from one state of them.
            QZCommonLib::CriticalSection* lock = game_->getSightMemoryLock();
            // Declared outside the test so that the lock, when there is one, is held for the whole
            // loop and released at the end of this block.
            std::optional<QZCommonLib::CriticalSection::Guard> guard;
            if (lock != nullptr) guard.emplace(*lock);
            for (ICommandUnit* unit : game_->getAllUnits())
                if (unit != nullptr && shown(*unit)) drawUnitMarker(*unit);
        }
    }
    // Culling is among the states the pass restores, so it is set only after the pass has ended.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// Needs game_ set. The player's own active units pass without a sight check; an enemy is hidden
// when there is no memory for it or the memory does not hold it.
bool WholeMap::shown(ICommandUnit& unit) {
    if (unit.isSpecialB() || !unit.isActive()) return false;
    if (unit.getSide() == game_->getPlayerSide()) return true;
    SightedEnemyMemory* memory = game_->getEnemySightMemory(&unit);
    return memory != nullptr && memory->contains(&unit);
}

std::optional<WholeMap::Marker> WholeMap::markerOf(ICommandUnit& unit) {
    const bool own = game_ != nullptr && unit.getSide() == game_->getPlayerSide();
    int picture;
    float size;
    // Tested before the deck index, so a unit with this flag gets a marker whatever its deck.
    if (unit.getDropFlag()) {
        picture = own ? 11 : 9;
        size = 10;
    } else {
        const int32_t deck = unit.getDeckIndex();
        if (deck < 0 || deck > 3) return std::nullopt;
        // The first four pictures are the player's decks and the next four the other side's: deck
        // 2 gives picture 2 or 6.
        picture = own ? deck : deck + 4;
        size = game_ != nullptr && game_->getSelectedUnit() == &unit ? 18.f : 13.f;
    }
    const float c = size * scaleX_, d = size * scaleY_;
    // At 1024 x 768 the centre is (512, 304), and taking off 256 and 48 moves it to (256, 256),
    // the middle of the map texture. With a view size of 8000 and marker size 13, a unit at x 1000
    // lies 64 pixels to the right: 64 + 512 - 6.5 - 256 = 313.5 is its left edge. z is subtracted
    // because pixel rows grow downwards while +z points up the picture.
    const float x = unit.drawnPosition.x * scaleX_ * kMapPictureSize / viewSize_ + centre_.x - c / 2 - 256;
    const float y = centre_.z - unit.drawnPosition.z * scaleY_ * kMapPictureSize / viewSize_ - d / 2 - 48;
    return Marker{picture, {x, y, x + c, y + d}};
}

// Draws into whichever target is bound, so it belongs inside composeMap's pass. Picture 0, for
// example, spans u from 102/1024 to 120/1024 and v from 197/512 to 215/512.
void WholeMap::drawUnitMarker(ICommandUnit& unit) {
    const std::optional<Marker> marker = markerOf(unit);
    if (!marker) return;
    const int* r = kMarkerPictures[marker->picture];
    const MapRect uv{r[0] / kHudTextureWidth, r[1] / kHudTextureHeight, (r[0] + r[2]) / kHudTextureWidth,
                     (r[1] + r[3]) / kHudTextureHeight};
    MapVertex quad[4];
    mapQuad(marker->at, uv, quad);
    drawMapQuad(QZCommonLib::AbstractDX9Wrapper::getDevice(), hudTexture_, quad);
}
