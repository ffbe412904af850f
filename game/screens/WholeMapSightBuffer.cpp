/*
 * Keeps an off-screen picture of what the units of one side can see. render walks those units and
 * hands each centre and view distance to drawSightCircle, which turns field units into picture
 * pixels through viewSize_. The camera's projection is built from the same size, so setViewSize
 * changes both together. The target is dropped and remade around a device reset, and a frame
 * without it draws nothing.
 */
#include "game/screens/WholeMapSightBuffer.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "game/battle/IGameInformation.h"
#include "game/screens/TopDownPass.h"
#include "game/units/ICommandUnit.h"

namespace {

// The back buffer's size over the 1024 x 768 the pictures are laid out for.
D3DXVECTOR2 screenScale() {
    const QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    if (framework == nullptr) return D3DXVECTOR2(1, 1);
    // The casts keep the fraction: a 1280 x 1024 screen gives (1.25, 1.333), where integer
    // division would give (1, 1).
    return D3DXVECTOR2(static_cast<float>(framework->getScreenWidth()) / 1024,
                       static_cast<float>(framework->getScreenHeight()) / 768);
}

}  // namespace

WholeMapSightBuffer::WholeMapSightBuffer() : target_(kMapPictureSize, kMapPictureSize, 1, D3DFMT_A8R8G8B8) {
    camera_.setOrtho(viewSize_, viewSize_, 1, 2048);
    target_.create();
}

WholeMapSightBuffer::~WholeMapSightBuffer() = default;

// Direct3D 9 keeps render targets in the default pool, and a device reset fails while such a
// resource is still held.
void WholeMapSightBuffer::onLostDevice() { target_.release(); }
void WholeMapSightBuffer::onResetDevice() { target_.create(); }

void WholeMapSightBuffer::setViewSize(float size) {
    viewSize_ = size;
    camera_.setOrtho(size, size, 1, 2048);
}

void WholeMapSightBuffer::render(IGameInformation& game, IDirect3DTexture9* radar) {
    if (target_.texture() == nullptr || target_.surface() == nullptr) return;
    IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    TopDownPass pass(device, target_);
    lookDownOnField(camera_, 1, viewSize_);
    pass.clear(0xFF000000);
    pass.setFlatStates();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    // The test is LESS, so low alpha passes: a texel whose alpha times the vertex alpha comes to
    // 31 is drawn, one at 32 is dropped.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 32);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_LESS);

    for (ICommandUnit* unit : game.unitsOfSide(game.getPlayerSide() == 1 ? 1 : 0)) {
        if (unit == nullptr || !unit->isActive()) continue;
        if (unit->isSpecialA()) {
            drawSightCircle(radar, unit->drawnPosition.x, unit->drawnPosition.z, unit->getViewDistance());
        } else if (!unit->isSpecialB()) {
            const D3DXVECTOR3 centre = unit->getViewPoint();
            drawSightCircle(radar, centre.x, centre.z, unit->getViewDistance());
        }
    }

    // Device states outlast this pass; with the test left on, later opaque drawing would be
    // rejected.
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
}

void WholeMapSightBuffer::drawSightCircle(IDirect3DTexture9* texture, float x, float z, float radius) {
    const D3DXVECTOR2 scale = screenScale();
    // 0.0004 * 256 equals 2 * 512 / 10000, so at scale 1 and the default view size a radius of
    // 1000 becomes 102.4 pixels across.
    const float w = radius * 0.0004f * scale.x * 256;
    const float h = radius * 0.0004f * scale.y * 256;
    // The field's origin falls on the picture's middle and +z points up: at view size 10000,
    // (2500, 2500) is centred on pixel (384, 128).
    const float left = x * kMapPictureSize / viewSize_ + 256 - w / 2;
    const float top = 256 - z * kMapPictureSize / viewSize_ - h / 2;
    MapVertex quad[4];
    mapQuad({left, top, left + w, top + h}, {0, 0, 1, 1}, quad);
    drawMapQuad(QZCommonLib::AbstractDX9Wrapper::getDevice(), texture, quad);
}
