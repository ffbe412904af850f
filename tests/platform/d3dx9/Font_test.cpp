// The font layer without a device: face matching, cell sizes, rasterising,
// the glyph atlas and DrawText's layout.
#include "platform/d3dx9/font_face.h"
#include "platform/d3dx9/glyph_atlas.h"
#include "platform/d3dx9/text_layout.h"

#include <cp932.h>

#include <gtest/gtest.h>

#include <set>

using namespace platform::d3dx;

namespace {

// A double-byte character is packed with its lead byte high and its trail byte low, here 0x8A and
// 0xBF. Single-byte characters keep their plain value, such as 0xB1.
const Cp932Char kan = 0x8ABF;  // 漢 in cp932

// Names are passed as cp932 bytes, so the full-width spelling is converted first. Glyph index 0 is
// a font's "missing glyph", hence the checks against 0.
TEST(FontFace, JapaneseFaceNamesReachAFontWithKanji) {
    // Without lang=ja fontconfig would answer DejaVu Sans, which has no kanji.
    for (const std::string& name : {std::string("MS Gothic"), platform::utf8ToCp932("ＭＳ Ｐゴシック"), std::string()}) {
        SCOPED_TRACE(name);
        const auto face = FontFace::open(name, 12, 6);
        ASSERT_TRUE(face);
        EXPECT_NE(face->glyphIndex(kan), 0u) << face->family() << " " << face->file();
        EXPECT_NE(face->glyphIndex(0xB1), 0u);  // half-width katakana
    }
    // The request for MS Gothic is answered by a substitute, so this test needs IPAGothic
    // installed where it runs.
    EXPECT_EQ(FontFace::open("MS Gothic", 12, 6)->family(), "IPAGothic");
}

TEST(FontFace, CellSizesOfTheThreeFrameworkFonts) {
    const struct {
        int height, width;
    } sizes[] = {{12, 6}, {16, 8}, {24, 12}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.height);
        const auto face = FontFace::open("MS Gothic", s.height, s.width);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->lineHeight(), s.height);
        EXPECT_EQ(face->averageWidth(), s.width);
        EXPECT_EQ(face->advance('W'), s.width);
        // A narrow letter advances as far as a wide one: the pitch is fixed.
        EXPECT_EQ(face->advance('i'), s.width);
        EXPECT_EQ(face->advance(kan), 2 * s.width);
        EXPECT_EQ(face->advance('\n'), 0);
        // Glyphs stay inside their cell (a pixel of overhang at most).
        for (Cp932Char c : {Cp932Char('W'), Cp932Char('g'), kan}) {
            const GlyphBitmap g = face->render(c);
            // A blank bitmap would pass all the bounds below, so an empty result has to stop the
            // test here.
            ASSERT_GT(g.width, 0);
            EXPECT_GE(g.left, -1);
            EXPECT_GE(g.top, -1);
            // For the 12x6 font the kanji advances 12, so its bitmap may end at x 13 at the
            // latest.
            EXPECT_LE(g.left + g.width, face->advance(c) + 1);
            EXPECT_LE(g.top + g.height, s.height + 1);
        }
    }
    // Width 0 keeps the face's own advances: IPAGothic is half and full em wide.
    const auto natural = FontFace::open("MS Gothic", 48, 0);
    EXPECT_EQ(natural->advance('a'), 24);
    EXPECT_EQ(natural->advance(kan), 48);
    EXPECT_EQ(natural->averageWidth(), 24);
}

TEST(GlyphAtlas, PacksEachGlyphOnceWithoutOverlap) {
    const auto face = FontFace::open("MS Gothic", 24, 12);
    GlyphAtlas atlas(24);
    // This reference is used again after hundreds of further glyphs have been added, so the atlas
    // must keep its entries at a stable address while it grows.
    const AtlasGlyph& a = atlas.glyph(*face, 'A');
    const uint32_t version = atlas.pageVersion(0);
    // The same address means the second request found the existing entry. The unchanged page
    // version shows that a repeated lookup does not touch the texels.
    EXPECT_EQ(&atlas.glyph(*face, 'A'), &a);
    EXPECT_EQ(atlas.pageVersion(0), version);
    EXPECT_EQ(atlas.glyph(*face, ' ').width, 0);  // nothing to draw, nothing packed
    EXPECT_EQ(atlas.pageVersion(0), version);

    // Enough kanji to fill more than one page; no two glyphs share a texel.
    std::set<std::tuple<uint32_t, int, int>> used;
    // The low byte runs from 0x9F to 0xFB, 93 values, and is combined with six lead bytes for 558
    // different characters. For example, lead 0x8A00 with low byte 0xBF gives 0x8ABF.
    for (Cp932Char c = 0x889F; c < 0x88FC; ++c) {
        for (Cp932Char lead : {0x8800, 0x8900, 0x8A00, 0x8B00, 0x8C00, 0x8D00}) {
            const AtlasGlyph& g = atlas.glyph(*face, static_cast<Cp932Char>(lead | (c & 0xFF)));
            // Every texel of the glyph goes into the set as (page, x, y). An insert that reports
            // false means another glyph already holds that texel.
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) ASSERT_TRUE(used.insert({g.page, g.x + x, g.y + y}).second);
            ASSERT_LE(g.x + g.width, atlas.pageSide());
            ASSERT_LE(g.y + g.height, atlas.pageSide());
        }
    }
    EXPECT_GT(atlas.pageCount(), 1u);
    // Coverage is in alpha over white.
    const auto& texels = atlas.pageTexels(a.page);
    uint32_t maxAlpha = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            // Texels are stored row by row with the page side as stride. Alpha is the top byte,
            // and the low 24 bits must stay white even where the coverage is 0.
            const uint32_t t = texels[static_cast<size_t>(a.y + y) * atlas.pageSide() + a.x + x];
            EXPECT_EQ(t & 0xFFFFFF, 0xFFFFFFu);
            maxAlpha = std::max(maxAlpha, t >> 24);
        }
    // Some texel must be almost fully covered, which rules out a page that was never filled.
    EXPECT_GT(maxAlpha, 200u);
}

TEST(TextLayout, Cp932Characters) {
    EXPECT_EQ(cp932CharToUnicode('A'), U'A');
    EXPECT_EQ(cp932CharToUnicode(kan), U'漢');
    EXPECT_EQ(cp932CharToUnicode(0xB1), U'ｱ');
    EXPECT_EQ(cp932CharToUnicode(0x817F), U'\0');  // 0x7F is never a trail byte
    // Five bytes and one stray lead byte give three characters here, because a lead byte without
    // its trail is dropped and not returned as a character.
    const std::string text = platform::utf8ToCp932("a漢ｱ") + "\x88";  // a cut lead byte at the end
    EXPECT_EQ(splitCp932(text), (std::vector<Cp932Char>{'a', kan, 0xB1}));
}

// A font of 6-pixel single-byte and 12-pixel double-byte cells, 12 high.
class CellMetrics : public GlyphMetrics {
public:
    // Fixed advances make every expected position simple arithmetic and keep the layout tests
    // independent of installed fonts. Control characters take no width, and half-width katakana
    // count as single-byte.
    int advance(Cp932Char c) const override { return c < 0x20 ? 0 : isDoubleByte(c) ? 12 : 6; }
    int lineHeight() const override { return 12; }
};

struct Placed {
    int x, y;
    // The tests compare whole vectors of positions, which needs equality; the stream operator
    // below makes a mismatch readable.
    bool operator==(const Placed&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Placed& p) { return os << "(" << p.x << "," << p.y << ")"; }

// The cells of each line's first character.
std::vector<Placed> lineStarts(const TextLayout& layout) {
    // A new line is recognised by a change of y, so the glyphs must come in line order. A line
    // without glyphs leaves no entry.
    std::vector<Placed> out;
    for (const GlyphPlacement& g : layout.glyphs)
        if (out.empty() || out.back().y != g.y) out.push_back({g.x, g.y});
    return out;
}

TEST(TextLayout, AlignmentsAndLineBreaks) {
    const CellMetrics cells;
    const std::string kanji4 = platform::utf8ToCp932("漢字漢字");
    // "ab" is 12 wide and most alignment rows use a 100x100 box at (10, 20). Centred, x is 10 +
    // (100 - 12) / 2 = 54; right-aligned, 110 - 12 = 98. Vertically centred, y is 20 + 44 = 64; at
    // the bottom, 108.
    const struct {
        const char* name;
        std::string text;
        RECT rect;
        uint32_t format;
        // In a 30-pixel box "ab cd" fits exactly (5 x 6), so only "ef" wraps. Two kanji fit per
        // line, and a ten-letter word is cut after five. In "abcd  ef" the spaces at the break are
        // not counted, so the lines centre at (30 - 24) / 2 = 3 and (30 - 12) / 2 = 9.
        std::vector<Placed> starts;
        // Measured from the top of the rectangle to the end of the text: vertical centring gives
        // 44 + 12 = 56 and bottom alignment 88 + 12 = 100. Empty text has no lines, so centring
        // leaves just half the box, 50.
        int height;
    } cases[] = {
        {"left top", "ab", {10, 20, 110, 120}, DT_LEFT | DT_TOP, {{10, 20}}, 12},
        {"centre", "ab", {10, 20, 110, 120}, DT_CENTER, {{54, 20}}, 12},
        {"right", "ab", {10, 20, 110, 120}, DT_RIGHT, {{98, 20}}, 12},
        {"vcentre", "ab", {10, 20, 110, 120}, DT_VCENTER, {{10, 64}}, 56},
        {"bottom", "ab", {10, 20, 110, 120}, DT_BOTTOM | DT_RIGHT, {{98, 108}}, 100},
        {"centre both", "ab", {0, 0, 100, 100}, DT_CENTER | DT_VCENTER | DT_SINGLELINE, {{44, 44}}, 56},
        {"line feeds", "ab\ncde\r\nf\rg", {0, 0, 100, 100}, 0, {{0, 0}, {0, 12}, {0, 24}, {0, 36}}, 48},
        {"centre per line", "ab\ncdef", {0, 0, 100, 100}, DT_CENTER, {{44, 0}, {38, 12}}, 24},
        {"single line ignores line feeds", "ab\ncd", {0, 0, 100, 100}, DT_SINGLELINE, {{0, 0}}, 12},
        {"word break at spaces", "ab cd ef", {0, 0, 30, 100}, DT_WORDBREAK, {{0, 0}, {0, 12}}, 24},
        {"word break between kanji", kanji4 + kanji4, {0, 0, 30, 100}, DT_WORDBREAK,
         {{0, 0}, {0, 12}, {0, 24}, {0, 36}}, 48},
        {"long word is cut", "abcdefghij", {0, 0, 30, 100}, DT_WORDBREAK, {{0, 0}, {0, 12}}, 24},
        {"wrapped lines centre without their spaces", "abcd  ef", {0, 0, 30, 100}, DT_WORDBREAK | DT_CENTER,
         {{3, 0}, {9, 12}}, 24},
        {"no rectangle", "ab\ncd", {}, DT_CENTER | DT_WORDBREAK, {{0, 0}, {0, 12}}, 24},
        {"empty", "", {0, 0, 100, 100}, DT_VCENTER, {}, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A right edge of 0 marks the row that passes no rectangle, so every other row needs a
        // nonzero one. Without a rectangle the text starts at (0, 0), and neither centring,
        // wrapping nor clipping applies.
        const bool noRect = c.rect.right == 0;
        const TextLayout layout = layoutText(c.text, noRect ? nullptr : &c.rect, c.format, cells);
        EXPECT_EQ(lineStarts(layout), c.starts);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.clip, !noRect);
    }
}

TEST(TextLayout, WordBreakKeepsDoubleByteCharactersWhole) {
    const CellMetrics cells;
    // a b 漢 fill 24 pixels; 字 starts the next line, whole.
    const std::string text = platform::utf8ToCp932("ab漢字");
    const RECT rect{0, 0, 24, 100};
    const TextLayout layout = layoutText(text, &rect, DT_WORDBREAK, cells);
    // Six bytes make four glyphs; the count must hold before the entries are indexed below.
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.glyphs[2].c, kan);
    // The kanji starts after two 6-pixel letters and ends at exactly 24, which still counts as
    // fitting.
    EXPECT_EQ(layout.glyphs[2].x, 12);
    EXPECT_EQ(layout.glyphs[3].c, 0x8E9A);  // 字
    EXPECT_EQ(layout.glyphs[3].x, 0);
    EXPECT_EQ(layout.glyphs[3].y, 12);
}

TEST(TextLayout, CalcRectAndClipping) {
    const CellMetrics cells;
    const RECT rect{10, 20, 200, 300};
    const TextLayout layout = layoutText("abc\nde", &rect, DT_CALCRECT, cells);
    EXPECT_EQ(layout.calcRect.left, 10);
    EXPECT_EQ(layout.calcRect.top, 20);
    // The longer line "abc" gives 10 + 3 x 6 = 28, and two lines give 20 + 2 x 12 = 44.
    EXPECT_EQ(layout.calcRect.right, 28);
    EXPECT_EQ(layout.calcRect.bottom, 44);
    EXPECT_TRUE(layout.clip);
    // Clipping keeps the rectangle that was passed in, not the measured one that ends at 28.
    EXPECT_EQ(layout.clipRect.right, 200);
    EXPECT_FALSE(layoutText("abc", &rect, DT_NOCLIP, cells).clip);
}

}  // namespace
