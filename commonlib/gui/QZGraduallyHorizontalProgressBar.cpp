/*
 * Shows the value in one bar and the amount recently lost in a second bar that begins where the
 * first one ends. A fall in setValue moves and lengthens the second bar, update shortens it as the
 * owner passes in elapsed seconds, and draw paints both.
 */
#include "commonlib/gui/QZGraduallyHorizontalProgressBar.h"

namespace QZCommonLib {

QZGraduallyHorizontalProgressBar::QZGraduallyHorizontalProgressBar(IDirect3DTexture9* texture, float rate,
                                                                   int valueU, int valueV, int valueW, int valueH,
                                                                   int trailU, int trailV, int trailW, int trailH,
                                                                   int px, int py)
    : valueBar_(std::make_unique<QZHorisontalProgressBar>(texture, valueU, valueV, valueW, valueH, px, py, 0)),
      trailingBar_(std::make_unique<QZHorisontalProgressBar>(texture, trailU, trailV, trailW, trailH, px, py, 0)),
      rate_(rate) {
    trailingBar_->setValue(0);  // no lost part until the value first falls
}

void QZGraduallyHorizontalProgressBar::setValue(float fraction) {
    if (fraction > value_) {
        trailing_ = 0;
        trailingBar_->setValue(0);
    }
    // Must come before the trail is placed, which reads the new hidden pixel count.
    valueBar_->setValue(fraction);
    const float fall = value_ - fraction;
    if (fall > 0) {
        // Falls add up: 1.0 to 0.6 and then to 0.5 gives a trail of 0.5 if no update ran in
        // between.
        trailing_ += fall;
        // A 100-pixel value bar with 40 pixels hidden puts the trail at its x + 60.
        trailingBar_->x = static_cast<std::int16_t>(valueBar_->x + valueBar_->width - valueBar_->hiddenPixels());
        trailingBar_->y = valueBar_->y;
        trailingBar_->setValue(trailing_);
    }
    value_ = fraction;
}

void QZGraduallyHorizontalProgressBar::update(float dt) {
    if (trailing_ <= 0) return;
    trailing_ -= dt * rate_;
    trailingBar_->setValue(trailing_);
}

void QZGraduallyHorizontalProgressBar::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    trailingBar_->draw(sprite, parent);
    valueBar_->draw(sprite, parent);
}

}  // namespace QZCommonLib
