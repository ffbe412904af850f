// A number drawn right-aligned from a strip of digit images (images 0 to 9
// of a multi-image label); no sign is drawn.
#pragma once

#include "commonlib/gui/QZComponent.h"
#include "commonlib/gui/QZMultiImageLabel.h"

namespace QZCommonLib {

class QZDigitLabel : public QZComponent {
public:
    // digitCount x digitWidth by the strip's height. The strip is deleted
    // with the label unless shared.
    QZDigitLabel(QZMultiImageLabel* strip, int digitCount, int digitWidth, bool shared);
    ~QZDigitLabel() override;

    void setValue(int value) { value_ = value; }
    int getValue() const { return value_; }
    // The magnitude's lowest digitCount digits; with leading-zero
    // suppression only its significant ones (a single 0 for 0).
    void draw(ID3DXSprite* sprite, const D3DXMATRIX& parent) override;

    bool suppressLeadingZeros = true;

private:
    std::int32_t value_ = 0;
    int digitCount_;
    QZMultiImageLabel* strip_;
    D3DXMATRIX step_;
    int digitWidth_;
    bool shared_;
};

}  // namespace QZCommonLib
