/*
 * Checks what widgets put on the screen for a given state. The panel, button and bar tests render
 * a real frame for each state and read single pixels back; their textures are solid colour blocks,
 * so one pixel tells which part of an image was shown. The frame is cleared to black first, so
 * black means that nothing was drawn there. The digit label tests record the sprite calls instead
 * and work out each digit from its source rectangle.
 */
#include "WidgetFixture.h"

#include "commonlib/gui/QZButton.h"
#include "commonlib/gui/QZDigitLabel.h"
#include "commonlib/gui/QZHorisontalProgressBar.h"
#include "commonlib/gui/QZPanel.h"
#include "commonlib/gui/QZVarticalProgressBar.h"

#include <gmock/gmock.h>

#include <climits>
#include <string>

using namespace QZCommonLib;
using namespace widgettest;
using ::testing::ElementsAreArray;

namespace {

// Alpha is full in each, because pixels are compared as whole ARGB values.
constexpr D3DCOLOR kBlack = 0xFF000000, kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;

using WidgetDraw = WidgetTest;

TEST_F(WidgetDraw, APanelDrawsItsBackgroundAndThenItsImageLabelAtTheChildsPlace) {
    IDirect3DTexture9* texture = blocks(16, 16, {kRed, kGreen});
    QZPanel panel(100, 80);
    panel.backgroundColor = kBlue;
    panel.add(new QZImageLabel(texture, 16, 0, 16, 16, 10, 20));  // the green block
    auto* hidden = new QZImageLabel(texture, 0, 0, 16, 16, 0, 0);
    hidden->visible = false;
    panel.add(hidden);
    // The panel reaches as far as its children: 10 + 16 = 26 wide and 20 + 16 = 36 high. The
    // hidden label at (0, 0) lies within that.
    ASSERT_EQ(panel.width, 26);
    ASSERT_EQ(panel.height, 36);
    const auto pixels = showFrame(&panel);
    EXPECT_EQ(at(pixels, 100, 80), kBlue);    // the hidden label is not drawn
    EXPECT_EQ(at(pixels, 109, 99), kBlue);
    // The label starts at 100 + 10, 80 + 20 and its last pixel is 15 further each way, so these
    // two points are its opposite corners.
    EXPECT_EQ(at(pixels, 110, 100), kGreen);
    EXPECT_EQ(at(pixels, 125, 115), kGreen);
    EXPECT_EQ(at(pixels, 126, 116), kBlack);  // outside the panel
    EXPECT_EQ(at(pixels, 99, 79), kBlack);
}

TEST_F(WidgetDraw, AButtonShowsImageZeroWhenOffAndImageOneWhenOn) {
    IDirect3DTexture9* texture = blocks(20, 10, {kRed, kGreen});
    QZMultiImageLabel label(texture, 2, 3);
    label.addImage(0, 0, 20, 10);
    label.addImage(20, 0, 20, 10);
    QZButton button(&label, 200, 100);
    const struct Step {
        std::uint32_t modifiers;
        D3DCOLOR shown;
    } steps[] = {{0, kRed}, {0, kGreen}, {0x04, kRed}};
    // The first step looks at the button before any press, so only the later steps send one.
    bool first = true;
    for (const Step& s : steps) {
        if (!first) {
            QZMouseEvent press = mouse(1, 205, 105, s.modifiers);
            button.mousePressed(&press);
        }
        first = false;
        const auto pixels = showFrame(&button);
        // The label's own offset (2, 3) is added to the button's place: the 20 x 10 image covers
        // 202 to 221 across and 103 to 112 down. The two black points lie just outside its
        // corners.
        EXPECT_EQ(at(pixels, 202, 103), s.shown) << button.getValue();
        EXPECT_EQ(at(pixels, 221, 112), s.shown);
        EXPECT_EQ(at(pixels, 222, 113), kBlack);
        EXPECT_EQ(at(pixels, 201, 102), kBlack);
    }
}

TEST_F(WidgetDraw, ProgressBarsShowTheirShareOfTheImage) {
    IDirect3DTexture9* texture = blocks(100, 20, {kGreen});
    struct Case {
        float value;
        int shown;  // pixels
    } cases[] = {{0.0f, 0}, {0.5f, 50}, {1.0f, 100}};
    for (const Case& c : cases) {
        QZHorisontalProgressBar left(texture, 0, 0, 100, 20, 100, 100, 0);
        QZHorisontalProgressBar right(texture, 0, 0, 100, 20, 100, 200, 1);
        QZVarticalProgressBar up(texture, 0, 0, 20, 100, 300, 100);
        QZPanel panel;  // not owning: the bars leave before it goes
        panel.add(&left);
        panel.add(&right);
        panel.add(&up);
        // The casts give the braced list a single element type; it can't be deduced from pointers
        // to two classes.
        for (QZVarticalProgressBar* bar : {static_cast<QZVarticalProgressBar*>(&left),
                                           static_cast<QZVarticalProgressBar*>(&right), &up})
            bar->setValue(c.value);
        const auto pixels = showFrame(&panel);
        panel.remove(&left);
        panel.remove(&right);
        panel.remove(&up);
        // Counts from 5 pixels left of the bar to 5 past its right end, so a bar drawn too long or
        // shifted outwards is noticed too. The vertical count below leaves 10 pixels at both ends.
        auto row = [&](int y, int x0) {
            int n = 0;
            for (int x = x0; x < x0 + 110; ++x) n += at(pixels, x, y) == kGreen;
            return n;
        };
        int column = 0;
        for (int y = 90; y < 210; ++y) column += at(pixels, 310, y) == kGreen;
        EXPECT_EQ(row(110, 95), c.shown) << c.value;
        EXPECT_EQ(row(210, 95), c.shown) << c.value;
        EXPECT_EQ(column, c.shown) << c.value;
        // At 0.5 direction 0 covers x 100 to 149, direction 1 covers 150 to 199, and the vertical
        // bar covers y 150 to 199. At 0 no end pixel is drawn, so there is nothing to look for.
        if (c.shown > 0) {
            EXPECT_EQ(at(pixels, 100, 110), kGreen);  // direction 0 keeps its left end
            EXPECT_EQ(at(pixels, 199, 210), kGreen);  // direction 1 keeps its right end
            EXPECT_EQ(at(pixels, 310, 199), kGreen);  // the vertical bar keeps its bottom
        }
    }
}

class DigitDraw : public WidgetDraw {
protected:
    // The digits a label draws, from the right, read from the strip's
    // rectangles (digit d is the 8-pixel rectangle at 8 d), and their x.
    std::string drawn(QZDigitLabel& label, std::vector<float>* xs = nullptr) {
        RecordingSprite sprite;
        label.draw(&sprite, identity());
        std::string digits;
        for (const auto& c : sprite.calls) {
            // A source rectangle starting at 24 is digit 24 / 8 = 3.
            digits += static_cast<char>('0' + c.source.left / 8);
            if (xs != nullptr) xs->push_back(c.screenX());
        }
        return digits;
    }
    // The ten blocks share one colour because the tests read source rectangles, not pixels.
    QZMultiImageLabel* strip() {
        auto* s = new QZMultiImageLabel(blocks(8, 12, std::vector<D3DCOLOR>(10, kRed)), 0, 0);
        for (int d = 0; d < 10; ++d) s->addImage(8 * d, 0, 8, 12);
        return s;
    }
};

TEST_F(DigitDraw, ADigitLabelDrawsTheMagnitudeRightAlignedWithinItsDigitCount) {
    // Digits beyond the count are cut from the left: 12345 in three places shows 345, recorded as
    // "543". Suppression still leaves one digit for zero. The magnitude of INT_MIN, 2147483648,
    // doesn't fit an int, so negating the value as an int would not give these digits.
    struct Case {
        int digits;
        int value;
        bool suppress;
        const char* fromRight;
    } cases[] = {
        {3, 12345, true, "543"},   {3, -25, true, "52"},     {3, 0, true, "0"},
        {3, 0, false, "000"},      {4, 7, false, "7000"},    {10, INT_MIN, true, "8463847412"},
        {10, INT_MAX, true, "7463847412"},
    };
    for (const Case& c : cases) {
        QZDigitLabel label(strip(), c.digits, 8, false);
        label.suppressLeadingZeros = c.suppress;
        label.setValue(c.value);
        EXPECT_EQ(drawn(label), c.fromRight) << c.value;
    }
    QZDigitLabel label(strip(), 3, 8, false);
    label.x = 50;
    label.setValue(123);
    std::vector<float> xs;
    drawn(label, &xs);
    // The units digit is drawn first, in the last of three 8-pixel places: 50 + 2 x 8 = 66.
    EXPECT_THAT(xs, ElementsAreArray({66.0f, 58.0f, 50.0f}));
    EXPECT_EQ(label.width, 24);
    EXPECT_EQ(label.height, 12);
}

}  // namespace
