// DrawText's layout of cp932 text, computed as glyph placements that the font
// then draws: line feeds, word breaks that keep double-byte characters whole,
// the horizontal and vertical alignments, clipping and DT_CALCRECT.
#pragma once

#include <win32_types.h>

#include <cstdint>
#include <string_view>
#include <vector>

// DrawText format flags (Windows <winuser.h>) that D3DX fonts take.
#ifndef DT_TOP
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#endif

namespace platform::d3dx {

// One character of cp932 text: the byte, or lead byte << 8 | trail byte.
typedef uint16_t Cp932Char;

// The Unicode code point of a cp932 character; 0 when cp932 has none.
char32_t cp932CharToUnicode(Cp932Char c);

// Splits text into characters; a lead byte without its trail byte at the end is dropped.
std::vector<Cp932Char> splitCp932(std::string_view text);

inline bool isDoubleByte(Cp932Char c) { return c > 0xFF; }

// What the layout needs to know of a font.
class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    // Pixels the pen moves past the character.
    virtual int advance(Cp932Char c) const = 0;
    // Pixels from one line's top to the next.
    virtual int lineHeight() const = 0;
};

struct GlyphPlacement {
    Cp932Char c;
    int x, y;  // top-left corner of the character's cell
};

struct TextLayout {
    std::vector<GlyphPlacement> glyphs;
    // Where drawing is cut (the rectangle), unless clip is false.
    bool clip = false;
    RECT clipRect{};
    // DT_CALCRECT: the rectangle grown or shrunk to the text, as DrawText returns it.
    RECT calcRect{};
    // DrawText's result: the text's height, or with DT_VCENTER or DT_BOTTOM the
    // distance from the rectangle's top to the text's bottom.
    int height = 0;
};

// Lays text out in rect (null: from (0, 0), unclipped) with the DT_ flags.
// Line feeds (LF, CR LF or a lone CR) start lines unless DT_SINGLELINE; with
// DT_WORDBREAK lines also break after spaces and beside double-byte characters,
// and a word wider than the rectangle is cut between characters.
TextLayout layoutText(std::string_view text, const RECT* rect, uint32_t format, const GlyphMetrics& metrics);

}  // namespace platform::d3dx
