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

// A fade is one placement a frame, its alpha in even steps from the value
// before its first frame to the last frame's; a picture record paints the
// named picture into its rectangle, and an unknown name is refused.
TEST(LayoutWriter, FadesStepTheAlphaEveryFrameAndPicturesPaintTheirRectangle) {
    const resgen::Layout layout = resgen::parseLayout(
        "atlas a.bmp 64 64\n"
        "picture 0 0 64 48 ktl-backdrop\n"
        "animation A 0 12\n"
        "element 0 0 64 48\n"
        "fade 1-4 10 20 0 1\n"
        "place 5-8 10 20\n"
        "fade 9-12 10 20 1 0\n");
    const std::vector<resgen::LayoutPlacement>& p = layout.animations.at(0).elements.at(0).placements;
    ASSERT_EQ(p.size(), 12u);
    const float want[] = {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0};
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].frame, static_cast<int>(i) + 1);
        EXPECT_FLOAT_EQ(p[i].alphaFactor, want[i]) << i;
        EXPECT_EQ(p[i].x, 10);
        EXPECT_EQ(p[i].y, 20);
    }
    EXPECT_EQ(layout.atlas.argb[10 * 64 + 10] >> 24, 0xFFu);  // painted, opaque
    EXPECT_EQ(layout.atlas.argb[50 * 64 + 10], 0u);            // below the picture: untouched
    EXPECT_THROW(resgen::parseLayout("atlas a.bmp 8 8\npicture 0 0 8 8 nothing\n"), std::runtime_error);
    EXPECT_THROW(resgen::parseLayout("atlas a.bmp 8 8\npicture 0 0 9 8 ktl-backdrop\n"), std::runtime_error);
    EXPECT_THROW(resgen::parseLayout("atlas a.bmp 8 8\nanimation A 0 4\nelement 0 0 8 8\nfade 4-1 0 0 0 1\n"),
                 std::runtime_error);
}
