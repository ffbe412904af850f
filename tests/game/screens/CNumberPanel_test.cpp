/*
 * Checks the number panel from its arithmetic to its pixels: how a value is capped to the digits
 * there are, how a float splits into whole part and hundredths, where the labels lie and which
 * texels are drawn. The shorter constructor makes a panel for whole numbers, the longer one adds a
 * fraction label. The drawing test takes its rectangles from digitStyle, so the style test with
 * its fixed numbers is what anchors that table.
 */
#include "game/screens/CNumberPanel.h"

#include "tests/support/HudFixture.h"

#include "commonlib/textures/TextureManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(CNumberPanel, ShowsWholeNumbersCappedToItsDigits) {
    // Too large a value shows the highest number of that many digits, 123456 on five as 99999. A
    // minus sign takes a place of its own: -1234 fits five places, -12345 needs six and becomes 0.
    // Ten digits hold INT_MAX but not INT_MIN with its sign; twelve hold both, although 10 to the
    // 12th is beyond an int.
    const struct {
        int digits, value, shown;
    } cases[] = {
        {5, 42, 42},          {5, 99999, 99999},   {5, 123456, 99999}, {5, INT_MAX, 99999},
        {5, -1234, -1234},    {5, -12345, 0},      {5, INT_MIN, 0},    {3, 1000, 999},
        {1, 7, 7},            {1, 10, 9},          {10, INT_MAX, INT_MAX}, {10, INT_MIN, 0},
        {12, INT_MIN, INT_MIN},
    };
    for (const auto& c : cases) {
        CNumberPanel panel(0, 0, c.digits, 1, 0, false, 0);
        panel.setValue(c.value);
        EXPECT_EQ(panel.shownWhole(), c.shown) << c.digits << " digits, " << c.value;
        EXPECT_EQ(panel.capToDigits(c.value), c.shown);
    }
}

TEST(CNumberPanel, SplitsFractionsIntoTheWholePartAndHundredths) {
    // The third decimal is cut off, not rounded: 7.259 gives 25. Yet 1.29f, stored slightly below
    // 1.29, must still give 29, so plain truncation of the stored value is not enough. The
    // fraction carries the sign too, the only trace of it in -0.5. A whole part over the cap
    // leaves the hundredths alone, 1234.5 giving 999 and 50, and NaN, infinity and 1e30 must be
    // sorted out before a conversion to int, which is undefined for them.
    const struct {
        float value;
        int whole, hundredths;
    } cases[] = {
        {7.259f, 7, 25},   {95.678f, 95, 67}, {1.29f, 1, 29},    {0.07f, 0, 7},      {2.0f, 2, 0},
        {999.5f, 999, 50}, {1234.5f, 999, 50}, {-1.29f, -1, -29}, {-0.5f, 0, -50},    {0.f, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0},          {1e30f, 999, 0},    {-1e30f, 0, 0},
        {std::numeric_limits<float>::infinity(), 999, 0},
    };
    for (const auto& c : cases) {
        CNumberPanel panel(0, 0, 3, 2, 1, 80, 1, false, 0.0f);
        panel.setValue(c.value);
        EXPECT_EQ(panel.shownWhole(), c.whole) << c.value;
        EXPECT_EQ(panel.shownFraction(), c.hundredths) << c.value;
    }
    // The constructor's starting value goes through the same split as setValue.
    CNumberPanel initial(0, 0, 3, 2, 1, 80, 1, false, 7.259f);
    EXPECT_EQ(initial.shownWhole(), 7);
    EXPECT_EQ(initial.shownFraction(), 25);
}

TEST(CNumberPanel, AFloatOnAPanelWithoutAFractionChangesNothing) {
    CNumberPanel panel(0, 0, 5, 1, 0, false, 42);
    // The float is ignored altogether; it is not cut to 7.
    panel.setValue(7.5f);
    EXPECT_EQ(panel.shownWhole(), 42);
}

TEST(CNumberPanel, LaysItsLabelsOutByTheStyle) {
    // Style 1 digits are 24 x 18: three whole digits 25 apart, the fraction
    // 80 to the right.
    CNumberPanel panel(10, 20, 3, 2, 1, 80, 1, false, 0.0f);
    ASSERT_EQ(panel.children().size(), 2u);
    // The order of the children is fixed: whole part first, then fraction, both placed relative to
    // the panel.
    const QZCommonLib::QZComponent* whole = panel.children()[0];
    const QZCommonLib::QZComponent* fraction = panel.children()[1];
    // A place is the digit's width plus one: 3 * 25 = 75 for the whole part and 2 * 25 = 50 for
    // the fraction. The panel reaches to the end of the fraction, 80 + 50 = 130.
    EXPECT_EQ((std::vector<int>{whole->x, whole->y, whole->width, whole->height}), (std::vector<int>{0, 0, 75, 18}));
    EXPECT_EQ((std::vector<int>{fraction->x, fraction->y, fraction->width}), (std::vector<int>{80, 0, 50}));
    EXPECT_EQ((std::vector<int>{panel.x, panel.y, panel.width, panel.height}), (std::vector<int>{10, 20, 130, 18}));
}

TEST(CNumberPanel, StylesOutsideOneToTwelveAreStyleZero) {
    // The extremes of int are here because the style picks a table entry and must be checked
    // before it is used as an index.
    for (const int style : {13, -1, 0, INT_MIN, INT_MAX}) {
        const CNumberPanel::DigitStyle& s = CNumberPanel::digitStyle(style);
        EXPECT_EQ((std::vector<int>{s.left, s.top, s.pitch, s.width, s.height}), (std::vector<int>{2, 2, 28, 24, 18}))
            << style;
    }
    const CNumberPanel::DigitStyle& last = CNumberPanel::digitStyle(12);
    // The right edge of digit 9: its left edge is nine pitches from that of digit 0.
    EXPECT_EQ(last.left + 9 * last.pitch + last.width, 390);
    const CNumberPanel::DigitStyle& tall = CNumberPanel::digitStyle(11);
    EXPECT_EQ(tall.top + tall.height, 229);
}

using CNumberPanelDraw = HudFixture;

// Each digit of the drawn number is the number texture's rectangle of that
// digit, texel for texel (over black), at its place right to left.
TEST_F(CNumberPanelDraw, DrawsTheDigitsOfTheNumberTextureAtTheirPlaces) {
    IDirect3DTexture9* nb = QZCommonLib::TextureManager::getInstance()->get(CNumberPanel::kTextureName, device);
    ASSERT_NE(nb, nullptr);
    UINT texWidth = 0;
    const std::vector<D3DCOLOR> digits = texels(nb, &texWidth);
    QZCommonLib::TextureManager::getInstance()->release(CNumberPanel::kTextureName);

    // Covers zero padding, blanked leading zeros, the cap, and style 13 falling back to style 0.
    const struct {
        int style;
        bool suppress;
        int value;
        const char* shown;  // left to right, ' ' for no digit
    } cases[] = {{0, false, 42, "00042"}, {0, true, 42, "   42"}, {0, false, 123456, "99999"}, {13, false, 7, "00007"},
                 {4, false, 31, "00031"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        CNumberPanel panel(100, 120, 5, 1, c.style, c.suppress, 0);
        panel.setValue(c.value);
        const std::vector<D3DCOLOR> image = drawn(panel);
        const CNumberPanel::DigitStyle& s = CNumberPanel::digitStyle(c.style);
        int differing = 0, inked = 0;
        for (int i = 0; i < 5; ++i) {
            // Screen places are width + 1 apart, texture digits pitch apart. In style 0 the places
            // start at 100, 125, 150 and so on, while digit 4 is read from column 2 + 4 * 28 =
            // 114.
            const int sx = 100 + i * (s.width + 1);
            for (int y = 0; y < s.height; ++y)
                for (int x = 0; x < s.width; ++x) {
                    D3DCOLOR expected = 0;
                    if (c.shown[i] != ' ') {
                        const D3DCOLOR t = digits[static_cast<size_t>(s.top + y) * texWidth + s.left +
                                                  (c.shown[i] - '0') * s.pitch + x];
                        const unsigned a = t >> 24;
                        // Blends blue, green and red over black, rounded to nearest: a channel of
                        // 200 at alpha 128 gives (25600 + 127) / 255 = 100. The division comes
                        // before the shift back into place.
                        for (int shift = 0; shift <= 16; shift += 8)
                            expected |= (((t >> shift) & 0xFF) * a + 127) / 255 << shift;
                    }
                    const D3DCOLOR got = at(image, sx + x, 120 + y);
                    inked += got != 0;
                    // A channel may be off by 2, which leaves room for the renderer's own
                    // rounding.
                    for (int shift = 0; shift <= 16; shift += 8)
                        differing += std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                              static_cast<int>((expected >> shift) & 0xFF)) > 2;
                }
        }
        EXPECT_EQ(differing, 0);
        // Guards against an empty picture, which would match if the texels read were all
        // transparent.
        EXPECT_GT(inked, 100);
        // Nothing beyond the five places.
        for (int y = 110; y < 150; ++y) {
            EXPECT_EQ(at(image, 99, y), 0u);
            // The start of a sixth place, x 225 in style 0.
            EXPECT_EQ(at(image, 100 + 5 * (s.width + 1), y), 0u);
        }
    }
}

}  // namespace
