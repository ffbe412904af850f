/*
 * Takes the value apart from its lowest decimal digit up and draws each digit from the strip,
 * moving one cell to the left after each.
 */
#include "commonlib/gui/QZDigitLabel.h"

#include <cstdint>

namespace QZCommonLib {

// The strip must already hold its images: its height is read once, here.
QZDigitLabel::QZDigitLabel(QZMultiImageLabel* strip, int digitCount, int digitWidth, bool shared)
    : QZComponent(0, 0, digitCount * digitWidth, strip->height),
      digitCount_(digitCount),
      strip_(strip),
      digitWidth_(digitWidth),
      shared_(shared) {
    D3DXMatrixTranslation(&step_, static_cast<float>(-digitWidth), 0, 0);
}

QZDigitLabel::~QZDigitLabel() {
    if (!shared_) delete strip_;
}

void QZDigitLabel::draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) {
    D3DXMATRIX place, m;
    D3DXMatrixTranslation(&place, static_cast<float>(x + (digitCount_ - 1) * digitWidth_), y, 0);
    D3DXMatrixMultiply(&m, &place, &parent);
    // 64 bits, so that the most negative int has a magnitude too.
    std::int64_t v = value_ < 0 ? -static_cast<std::int64_t>(value_) : value_;
    // The loop below would stop at once on 0 and leave the label blank.
    if (suppressLeadingZeros && v == 0) {
        strip_->drawImage(sprite, m, 0);
        return;
    }
    // With 3 digits of width 10, the value 47 draws 7 at offset 20 and 4 at offset 10, then stops;
    // without suppression a 0 follows at offset 0.
    for (int drawn = 0; drawn < digitCount_ && (v > 0 || !suppressLeadingZeros); ++drawn) {
        strip_->drawImage(sprite, m, static_cast<int>(v % 10));
        D3DXMATRIX next;
        D3DXMatrixMultiply(&next, &step_, &m);
        m = next;
        v /= 10;
    }
}

}  // namespace QZCommonLib
