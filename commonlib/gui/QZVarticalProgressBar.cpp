/*
 * Turns a fraction into a number of hidden pixel rows, cuts those off the top of the source
 * rectangle and draws the rest lower by the same amount, so the bottom edge stays in place.
 */
#include "commonlib/gui/QZVarticalProgressBar.h"

namespace QZCommonLib {

QZVarticalProgressBar::QZVarticalProgressBar(IDirect3DTexture9* texture, int u, int v, int w, int h, int px, int py)
    : QZComponent(px, py, w, h), full_{u, v, u + w, v + h}, shown_(full_), texture_(texture) {}

std::int32_t QZVarticalProgressBar::hiddenFor(std::int32_t extent, float fraction) const {
    const std::int32_t by = step > 0 ? step : 1;
    // Extent 100, fraction 0.75 and step 10 leave 25 pixels, rounded down to 20 hidden.
    return by * ((extent - static_cast<std::int32_t>(static_cast<float>(extent) * fraction)) / by);
}

void QZVarticalProgressBar::setValue(float fraction) {
    value_ = fraction;
    hidden_ = hiddenFor(height, fraction);
    // Starts from the full rectangle, so cuts from earlier values don't add up.
    shown_ = full_;
    shown_.top += hidden_;
}

void QZVarticalProgressBar::drawShown(ID3DXSprite* sprite, const D3DXMATRIX& parent, float atX, float atY,
                                      float drawX, float drawY) {
    D3DXMATRIX place, m;
    D3DXMatrixTranslation(&place, atX, atY, 0);
    D3DXMatrixMultiply(&m, &place, &parent);
    sprite->SetTransform(&m);
    const D3DXVECTOR3 at(drawX, drawY, 0);
    sprite->Draw(texture_, &shown_, nullptr, &at, 0xFFFFFFFF);
}

void QZVarticalProgressBar::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    if (texture_ == nullptr || hidden_ >= height) return;
    drawShown(sprite, parent, x, y, 0, static_cast<float>(hidden_));
}

}  // namespace QZCommonLib
