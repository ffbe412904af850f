/*
 * Keeps source rectangles in the order they were added, so that a rectangle's place is its index,
 * and draws a chosen one through the base label's drawRect.
 */
#include "commonlib/gui/QZMultiImageLabel.h"

#include <algorithm>

namespace QZCommonLib {

QZMultiImageLabel::QZMultiImageLabel(IDirect3DTexture9* texture, int px, int py)
    : QZImageLabel(texture, 0, 0, 0, 0, px, py) {}

int QZMultiImageLabel::addImage(const RECT& rect) {
    images_.push_back(rect);
    // The inherited draw paints source_, so it now shows this image.
    source_ = rect;
    // Each axis grows alone: 20 x 5 and then 10 x 8 gives 20 x 8.
    width = std::max<std::int32_t>(width, rect.right - rect.left);
    height = std::max<std::int32_t>(height, rect.bottom - rect.top);
    return static_cast<int>(images_.size()) - 1;
}

int QZMultiImageLabel::addImage(int u, int v, int w, int h) { return addImage(RECT{u, v, u + w, v + h}); }

void QZMultiImageLabel::drawImage(ID3DXSprite* sprite, const D3DXMATRIX& matrix, int index) {
    if (index < 0 || index >= static_cast<int>(images_.size())) return;
    drawRect(sprite, matrix, images_[static_cast<size_t>(index)]);
}

}  // namespace QZCommonLib
