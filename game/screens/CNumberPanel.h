// A number drawn with digit images of the number texture
// ("Resource\MenuData\Number\nb.dds") in one of thirteen styles, with or
// without two decimal places: the frame counter, the time panel, the point
// counters and the result windows show their figures with it.
#pragma once

#include "commonlib/gui/QZDigitLabel.h"
#include "commonlib/gui/QZMultiImageLabel.h"
#include "commonlib/gui/QZPanel.h"

#include <memory>

class CNumberPanel : public QZCommonLib::QZPanel {
public:
    static constexpr const char* kTextureName = "Resource\\MenuData\\Number\\nb.dds";

    // Where digit d of a style lies in the number texture:
    // (left + d x pitch, top, width, height).
    struct DigitStyle {
        int left, top, pitch, width, height;
    };
    // Styles 1 to 12 as given; any other value is style 0.
    static const DigitStyle& digitStyle(int style);

    // A whole number of digitCount digits, spaced by the style's width plus
    // spacing. Holds one reference to the number texture while it lives.
    CNumberPanel(int x, int y, int digitCount, int spacing, int style, bool suppressLeadingZeros, int value);
    // The same with a fraction label of fractionDigits digits (always
    // zero-padded, hundredths) at fractionOffset right of the whole part.
    CNumberPanel(int x, int y, int digitCount, int fractionDigits, int spacing, int fractionOffset, int style,
                 bool suppressLeadingZeros, float value);
    ~CNumberPanel() override;

    // Shows capToDigits(value).
    void setValue(int value);
    // With a fraction label only: the whole part, capped, and the hundredths.
    // The hundredths are counted in double precision with a small margin, so
    // 1.29 shows 1 and 29; the magnitude is split, so a negative value shows
    // the digits of its magnitude. Not a number shows 0.
    void setValue(float value);
    // The value when its decimal text (sign included) fits the digit count;
    // a longer positive value gives the largest number of that many digits,
    // a longer negative one 0.
    int capToDigits(int value) const;

    // What the labels hold, for the owners' tests.
    int shownWhole() const { return whole_->getValue(); }
    int shownFraction() const { return fraction_ != nullptr ? fraction_->getValue() : 0; }

private:
    void build(int digitCount, int spacing, int style, bool suppressLeadingZeros);
    QZCommonLib::QZDigitLabel* addLabel(int digitCount, int x);

    // The texture is released by name, so it is held only when it loaded.
    IDirect3DTexture9* texture_ = nullptr;
    std::unique_ptr<QZCommonLib::QZMultiImageLabel> strip_;
    QZCommonLib::QZDigitLabel* whole_ = nullptr;     // a child
    QZCommonLib::QZDigitLabel* fraction_ = nullptr;  // a child, or none
    int advance_ = 0;
    int digitCount_;
};
