/*
 * Turns cp932 text into glyph positions in stages: bytes become 16-bit characters, characters are
 * grouped into lines, and lines are placed in the rectangle. Lines are index ranges over whole
 * characters, so a break cannot cut a double-byte one. Vertical alignment needs the number of
 * lines, so placement starts after breaking is finished. Separately, a table built on first use
 * maps the same characters to Unicode.
 */
#include "text_layout.h"

#include <cp932.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace platform::d3dx {
namespace {

// Picks the form by the string's length alone: E3 81 82 gives 0x3000 | 0x40 | 0x02 = 0x3042. Empty
// input or more than three bytes gives 0, which the table also uses for no character.
char32_t decodeUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    if (s.size() == 1) return p[0];
    if (s.size() == 2) return (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    if (s.size() == 3) return (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return 0;
}

// Every cp932 character's code point, converted once through iconv.
const std::array<char32_t, 0x10000>& unicodeTable() {
    static std::unique_ptr<std::array<char32_t, 0x10000>> table;
    static std::once_flag once;
    std::call_once(once, [] {
        table = std::make_unique<std::array<char32_t, 0x10000>>();
        table->fill(0);
        auto convert = [](std::string_view bytes) {
            const std::string utf8 = cp932ToUtf8(bytes);
            // A "?" result is read as a failed conversion unless the input was "?" itself, so only
            // the real question mark keeps its code point.
            return utf8 == "?" && bytes != "?" ? U'\0' : decodeUtf8(utf8);
        };
        for (unsigned b = 0; b < 0x100; ++b) {
            if (isCp932LeadByte(static_cast<unsigned char>(b))) {
                for (unsigned t = 0x40; t <= 0xFC; ++t) {
                    if (t == 0x7F) continue;
                    const char pair[2] = {static_cast<char>(b), static_cast<char>(t)};
                    (*table)[b << 8 | t] = convert(std::string_view(pair, 2));
                }
            } else {
                const char single = static_cast<char>(b);
                (*table)[b] = convert(std::string_view(&single, 1));
            }
        }
    });
    return *table;
}

bool isSpace(Cp932Char c) { return c == ' '; }

struct Line {
    size_t begin, end;  // characters [begin, end)
    int width;
};

int widthOf(const std::vector<Cp932Char>& chars, size_t begin, size_t end, const GlyphMetrics& metrics) {
    int w = 0;
    for (size_t i = begin; i < end; ++i) w += metrics.advance(chars[i]);
    return w;
}

// Breaks one paragraph [begin, end) into lines no wider than maxWidth.
void wrapParagraph(const std::vector<Cp932Char>& chars, size_t begin, size_t end, int maxWidth,
                   const GlyphMetrics& metrics, std::vector<Line>& lines) {
    size_t start = begin;
    do {
        int width = 0;
        size_t lastBreak = start;  // a line may end before this character
        size_t i = start;
        for (; i < end; ++i) {
            const int adv = metrics.advance(chars[i]);
            // The i > start test accepts a first character wider than maxWidth, so each pass
            // consumes at least one character and the outer loop ends.
            if (width + adv > maxWidth && i > start) break;
            width += adv;
            if (i + 1 < end && (isSpace(chars[i]) || isDoubleByte(chars[i]) || isDoubleByte(chars[i + 1])))
                lastBreak = i + 1;
        }
        size_t stop = i;
        // With 10-pixel characters and maxWidth 40, "ab cd" overflows at d; lastBreak is 3, so
        // this line is trimmed to "ab" and the next starts at c. An overflowing space ends the
        // line where it stands, and without any break the word is cut at i.
        if (i < end && !isSpace(chars[i]) && lastBreak > start) stop = lastBreak;
        // Spaces at a break belong to neither line.
        size_t trimmed = stop;
        while (trimmed > start && i < end && isSpace(chars[trimmed - 1])) --trimmed;
        lines.push_back({start, trimmed, widthOf(chars, start, trimmed, metrics)});
        start = stop;
        while (start < end && isSpace(chars[start])) ++start;
    } while (start < end);
}

}  // namespace

char32_t cp932CharToUnicode(Cp932Char c) { return unicodeTable()[c]; }

std::vector<Cp932Char> splitCp932(std::string_view text) {
    std::vector<Cp932Char> chars;
    chars.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (isCp932LeadByte(b)) {
            if (i + 1 >= text.size()) break;
            // The byte after a lead byte is taken whatever its value: 83 5C becomes the one
            // character 0x835C, and its 5C is not read as a backslash.
            chars.push_back(static_cast<Cp932Char>(b << 8 | static_cast<unsigned char>(text[++i])));
        } else {
            chars.push_back(b);
        }
    }
    return chars;
}

TextLayout layoutText(std::string_view text, const RECT* rect, uint32_t format, const GlyphMetrics& metrics) {
    const RECT box = rect ? *rect : RECT{0, 0, 0, 0};
    if (!rect) format &= ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM);  // nothing to align in
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = (format & DT_WORDBREAK) && !single && rect;
    const std::vector<Cp932Char> chars = splitCp932(text);

    // Lines: paragraphs at line feeds, then word breaks inside them.
    std::vector<Line> lines;
    size_t paragraph = 0;
    // Runs one past the last character so that the final paragraph is closed like the others.
    // "a\n" therefore gives two lines, the second empty.
    for (size_t i = 0; i <= chars.size(); ++i) {
        const bool atBreak = i < chars.size() && !single && (chars[i] == '\n' || chars[i] == '\r');
        if (i < chars.size() && !atBreak) continue;
        if (wrap && i > paragraph)
            wrapParagraph(chars, paragraph, i, box.right - box.left, metrics, lines);
        else
            lines.push_back({paragraph, i, widthOf(chars, paragraph, i, metrics)});
        if (i + 1 < chars.size() && chars[i] == '\r' && chars[i + 1] == '\n') ++i;
        paragraph = i + 1;
    }
    // The loop gives even empty text one line; dropping it makes the total height 0.
    if (chars.empty()) lines.clear();

    TextLayout out;
    const int lineHeight = metrics.lineHeight();
    const int total = static_cast<int>(lines.size()) * lineHeight;
    int top = box.top;
    // In a box 100 high, two 20-pixel lines start at offset 30 and the reported height is 30 + 40
    // = 70. Text taller than the box starts above or ends below it.
    if (format & DT_VCENTER)
        top = box.top + (box.bottom - box.top - total) / 2;
    else if (format & DT_BOTTOM)
        top = box.bottom - total;
    out.height = format & (DT_VCENTER | DT_BOTTOM) ? top - box.top + total : total;

    int widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        widest = std::max(widest, line.width);
        int x = box.left;
        if (format & DT_CENTER)
            x = box.left + (box.right - box.left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = box.right - line.width;
        const int y = top + static_cast<int>(l) * lineHeight;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Cp932Char c = chars[i];
            // In single-line mode CR and LF stay inside the line: they get no glyph, but their
            // advance still moves the pen, in step with widthOf.
            if (c != '\n' && c != '\r') out.glyphs.push_back({c, x, y});
            x += metrics.advance(c);
        }
    }
    out.calcRect = {box.left, box.top, box.left + widest, box.top + total};
    out.clip = rect && !(format & DT_NOCLIP);
    out.clipRect = box;
    return out;
}

}  // namespace platform::d3dx
