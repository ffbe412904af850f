/*
 * Cuts hidden pixels off the right of the source rectangle in setValue; draw then reuses that
 * result.
 */
#include "commonlib/gui/QZHorisontalProgressBar.h"

namespace QZCommonLib {

QZHorisontalProgressBar::QZHorisontalProgressBar(IDirect3DTexture9* texture, int u, int v, int w, int h, int px,
                                                 int py, std::uint8_t direction)
    : QZVarticalProgressBar(texture, u, v, w, h, px, py), direction_(direction) {}

void QZHorisontalProgressBar::setValue(float fraction) {
    value_ = fraction;
    hidden_ = hiddenFor(width, fraction);
    // Starts from the full rectangle so that repeated calls do not add up their cuts.
    shown_ = full_;
    shown_.right -= hidden_;
}

void QZHorisontalProgressBar::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    if (texture_ == nullptr || hidden_ >= width) return;
    // With width 100 and 30 hidden, direction 1 draws at x + 30, so the right end stays at x +
    // 100.
    drawShown(sprite, parent, static_cast<float>(x + hidden_ * direction_), y, 0, 0);
}

}  // namespace QZCommonLib
