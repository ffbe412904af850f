/*
 * Draws the part of the map texture around the view centre with the HUD frame over it, and turns a
 * mouse release inside the component into a world position for its listeners.
 */
#include "game/screens/MiniMap.h"

#include "commonlib/gui/QZActionEvent.h"
#include "game/screens/SpriteRegionTable.h"

namespace {

const SpriteRegion& frameSprite(const SpriteRegionTable& table) { return table.find("map_bg_01"); }

}  // namespace

MiniMap::MiniMap(IDirect3DTexture9* hudTexture, const SpriteRegionTable& table)
    : QZComponent(0, 0, kSize, kSize),
      frame_(hudTexture, frameSprite(table).u, frameSprite(table).v, frameSprite(table).width,
             frameSprite(table).height, 0, 0) {
    setPosition(frameSprite(table).x, frameSprite(table).y);
}

RECT MiniMap::sourceRect() const {
    // Texture pixels per world unit. With a map size of 256 it is 2, so a centre at x = 50, z = 50
    // gives left 256 and top 56; z is subtracted because it grows upwards on the map.
    const float k = 512 / mapSize_;
    const auto left = static_cast<LONG>(k * viewCentre_.x + 256 - 100);
    const auto top = static_cast<LONG>(256 - k * viewCentre_.z - 100);
    return RECT{left, top, left + 200, top + 200};
}

void MiniMap::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    if (mapTexture_ != nullptr) {
        sprite->SetTransform(&parent);
        const RECT source = sourceRect();
        const D3DXVECTOR3 at(static_cast<float>(x + 1), static_cast<float>(y + 1), 0);
        sprite->Draw(mapTexture_, &source, nullptr, &at, color);
    }
    D3DXMATRIX moved;
    // The frame sits at 0, 0 and needs the position in its matrix, whereas the map above gets it
    // as a drawing position.
    D3DXMatrixTranslation(&moved, x, y, 0);
    frame_.draw(sprite, moved * parent);
}

bool MiniMap::mousePressed(const QZCommonLib::QZMouseEvent*) {
    // Keeps the release coming here even when the pointer has left the map by then.
    capture();
    return true;
}

bool MiniMap::mouseReleased(const QZCommonLib::QZMouseEvent* event) {
    releaseCapture();
    const int dx = event->x - x, dy = event->y - y;
    // A release on the edge or outside sets no point, yet counts as handled.
    if (dx <= 0 || dy <= 0 || dx >= width || dy >= height) return true;
    // One pixel is 20 world units: 10 pixels right of the middle and 10 above it add 200 to both x
    // and z.
    clickedPoint_ = D3DXVECTOR3(static_cast<float>((dx - width / 2) * 20) + viewCentre_.x, viewCentre_.y,
                                static_cast<float>((dy - height / 2) * -20) + viewCentre_.z);
    // Comes last, so the new point is already stored when the listeners run.
    fireActionPerformed(QZCommonLib::QZActionEvent{this, static_cast<int32_t>(event->modifiers), nullptr});
    return true;
}
