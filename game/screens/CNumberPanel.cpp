/*
 * Draws numbers from digit images cut out of one texture, in a whole-part label and, with the
 * float constructor, a second label for the hundredths. Both constructors go through build first,
 * because addLabel needs the strip and the advance that build sets. Values set later are capped to
 * the digit count, and floats are split into two integers before they reach the labels.
 */
#include "game/screens/CNumberPanel.h"

#include "commonlib/framework/FrameworkDevice.h"
#include "commonlib/textures/TextureManager.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

using QZCommonLib::QZDigitLabel;

namespace {

// The row index is the style number, so the order matters. Digit 3 of style 0 starts at 2 + 3 x 28
// = 86.
const CNumberPanel::DigitStyle kStyles[] = {
    {2, 2, 28, 24, 18},   {2, 24, 28, 24, 18},  {2, 46, 28, 24, 18},  {2, 70, 22, 18, 13},  {2, 87, 22, 18, 13},
    {2, 104, 22, 18, 13}, {2, 121, 17, 13, 10}, {2, 135, 17, 13, 10}, {2, 149, 17, 13, 10}, {2, 172, 13, 9, 16},
    {2, 192, 13, 9, 16},  {1, 215, 10, 9, 14},  {290, 0, 10, 10, 8},
};

// Both parts carry the sign: -3.25 is held as -3 and -25.
struct Split {
    std::int64_t whole;
    int hundredths;
};

// Hundredths of the magnitude, floor(|v| x 100 + 1e-4) in double precision,
// as whole part and hundredths with the value's sign; beyond int the whole
// part is held at INT_MAX (the cap shows it as the largest number).
Split splitHundredths(float value) {
    // Not a number fails every comparison, so it would slip past the range test below and reach an
    // integer cast with no defined result.
    if (std::isnan(value)) return {0, 0};
    const double magnitude = std::fabs(static_cast<double>(value));
    const double sign = value < 0 ? -1 : 1;
    // Tested before the multiplication, since infinity or a huge float times 100 would not fit the
    // 64-bit cast.
    if (magnitude >= static_cast<double>(INT_MAX)) return {static_cast<std::int64_t>(sign * INT_MAX), 0};
    // The margin makes up for floats just below their decimal text: 1.29f times 100 is about
    // 128.999996, which floor alone would turn into 128. With the margin it gives 129, hence 1 and
    // 29.
    const auto h = static_cast<std::int64_t>(std::floor(magnitude * 100 + 1e-4));
    const auto s = static_cast<std::int64_t>(sign);
    return {s * (h / 100), static_cast<int>(s * (h % 100))};
}

int toInt(std::int64_t v) { return static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v); }

}  // namespace

const CNumberPanel::DigitStyle& CNumberPanel::digitStyle(int style) { return kStyles[style >= 1 && style <= 12 ? style : 0]; }

CNumberPanel::CNumberPanel(int px, int py, int digitCount, int spacing, int style, bool suppressLeadingZeros,
                           int value)
    : QZPanel(px, py), digitCount_(digitCount) {
    build(digitCount, spacing, style, suppressLeadingZeros);
    whole_->setValue(value);
}

CNumberPanel::CNumberPanel(int px, int py, int digitCount, int fractionDigits, int spacing, int fractionOffset,
                           int style, bool suppressLeadingZeros, float value)
    : QZPanel(px, py), digitCount_(digitCount) {
    build(digitCount, spacing, style, suppressLeadingZeros);
    const Split split = splitHundredths(value);
    whole_->setValue(toInt(split.whole));
    fraction_ = addLabel(fractionDigits, fractionOffset + whole_->x);
    // Five hundredths must read 05 in a two-digit label, because a bare 5 would look like five
    // tenths.
    fraction_->suppressLeadingZeros = false;
    fraction_->setValue(split.hundredths);
}

CNumberPanel::~CNumberPanel() {
    if (texture_ != nullptr) QZCommonLib::TextureManager::getInstance()->release(kTextureName);
}

void CNumberPanel::build(int digitCount, int spacing, int style, bool suppressLeadingZeros) {
    texture_ = QZCommonLib::TextureManager::getInstance()->get(kTextureName,
                                                               QZCommonLib::frameworkDeviceOrNull());
    strip_ = std::make_unique<QZCommonLib::QZMultiImageLabel>(texture_, 0, 0);
    const DigitStyle& s = digitStyle(style);
    // Added in the order 0 to 9, so that an image's index in the strip is its digit.
    for (int d = 0; d < 10; ++d) strip_->addImage(s.left + d * s.pitch, s.top, s.width, s.height);
    // The step from one digit to the next: style 0 with a spacing of 2 gives 24 + 2 = 26. The
    // pitch plays no part here, as it only locates digits in the texture.
    advance_ = s.width + spacing;
    whole_ = addLabel(digitCount, 0);
    whole_->suppressLeadingZeros = suppressLeadingZeros;
}

QZDigitLabel* CNumberPanel::addLabel(int digitCount, int lx) {
    // The strip is the panel's: the labels share it.
    auto* label = new QZDigitLabel(strip_.get(), digitCount, advance_, true);
    label->x = static_cast<std::int16_t>(lx);
    add(label);
    return label;
}

void CNumberPanel::setValue(int value) { whole_->setValue(capToDigits(value)); }

void CNumberPanel::setValue(float value) {
    if (fraction_ == nullptr) return;
    const Split split = splitHundredths(value);
    whole_->setValue(capToDigits(toInt(split.whole)));
    fraction_->setValue(split.hundredths);
}

int CNumberPanel::capToDigits(int value) const {
    // The minus sign takes a place: with three digits -99 fits, while -100 becomes 0.
    if (static_cast<int>(std::to_string(value).size()) <= digitCount_) return value;
    if (value < 0) return 0;
    // Ends one power of ten above the answer: three digits reach 1000 and give 999. It is 64 bits
    // wide because that power may exceed an int.
    std::int64_t largest = 1;
    for (int i = 0; i < digitCount_ && largest <= INT_MAX; ++i) largest *= 10;
    return toInt(largest - 1);
}
