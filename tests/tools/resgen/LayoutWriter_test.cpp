// Window labels drawn into a layout's atlas by the layout writer: where the
// glyphs land for each alignment, the colour they take, and the errors.
#include "tools/resgen/LayoutWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace resgen;

namespace {

struct Ink {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    uint32_t strongest = 0;  // the texel of the highest alpha
};

Ink inkOf(const Picture& atlas) {
    Ink ink;
    for (uint32_t y = 0; y < atlas.height; ++y)
        for (uint32_t x = 0; x < atlas.width; ++x) {
            const uint32_t texel = atlas.argb[y * atlas.width + x];
            if ((texel >> 24) == 0) continue;
            ink.left = std::min(ink.left, static_cast<int>(x));
            ink.right = std::max(ink.right, static_cast<int>(x));
            ink.top = std::min(ink.top, static_cast<int>(y));
            ink.bottom = std::max(ink.bottom, static_cast<int>(y));
            if ((texel >> 24) > (ink.strongest >> 24)) ink.strongest = texel;
        }
    return ink;
}

}  // namespace

TEST(LayoutText, AlignmentPlacesTheLabelInItsWidth) {
    const std::string atlas = "atlas a.bmp 200 40\n";
    const Ink left = inkOf(parseLayout(atlas + "text 10 4 180 L 24 FFFFFFFF START\n").atlas);
    const Ink centre = inkOf(parseLayout(atlas + "text 10 4 180 C 24 FFFFFFFF START\n").atlas);
    const Ink right = inkOf(parseLayout(atlas + "text 10 4 180 R 24 FFFFFFFF START\n").atlas);

    ASSERT_GE(left.right, left.left);
    EXPECT_GE(left.left, 10);
    EXPECT_LT(left.left, 14);
    EXPECT_LE(right.right, 190);
    EXPECT_GT(right.right, 184);
    // Centred: as much room on either side, within a pixel of rounding and bearing.
    EXPECT_NEAR(centre.left - 10, 190 - 1 - centre.right, 3);
    // One line of a 24-pixel cell whose top is at y 4.
    EXPECT_GE(left.top, 4);
    EXPECT_LE(left.bottom, 4 + 24);
    EXPECT_EQ(left.strongest, 0xFFFFFFFFu);
}

TEST(LayoutText, GlyphsTakeTheColourOverWhatIsPainted) {
    const Layout layout = parseLayout(
        "atlas a.bmp 64 32\npaint 0 0 64 32 FF102030\ntext 0 0 64 C 24 FFE8C040 日本\n");
    int inked = 0;
    for (const uint32_t texel : layout.atlas.argb) {
        EXPECT_EQ(texel >> 24, 0xFFu);  // over an opaque ground it stays opaque
        if (texel == 0xFFE8C040u) ++inked;
    }
    EXPECT_GT(inked, 20);  // the double-byte glyphs were found and drawn
}

TEST(LayoutText, MalformedLinesNameTheLine) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"atlas a.bmp 16 16\ntext 0 0 16 L 24 FFFFFFFF WIDE\n", "layout line 2: text outside the atlas"},
        {"atlas a.bmp 64 32\ntext 0 0 64 X 12 FFFFFFFF a\n", "layout line 2: alignment is L, C or R"},
        {"atlas a.bmp 64 32\ntext 0 0 64 L 12 FFFFFFFF\n", "layout line 2: missing text"},
    };
    for (const auto& c : cases) {
        try {
            parseLayout(c.text);
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

TEST(LayoutGradient, RunsFromTheTopColourToTheBottomOne) {
    const Layout layout = parseLayout("atlas a.bmp 2 5\ngradient 0 0 2 5 FF000000 7F0000FF\n");
    const uint32_t expected[] = {0xFF000000u, 0xDF000040u, 0xBF000080u, 0x9F0000BFu, 0x7F0000FFu};
    for (uint32_t row = 0; row < 5; ++row) {
        EXPECT_EQ(layout.atlas.argb[row * 2], expected[row]) << row;
        EXPECT_EQ(layout.atlas.argb[row * 2 + 1], expected[row]) << row;
    }
    EXPECT_THROW(parseLayout("atlas a.bmp 2 5\ngradient 0 0 2 6 FF000000 FF0000FF\n"), std::runtime_error);
}
