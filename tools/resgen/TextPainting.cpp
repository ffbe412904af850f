/*
 * Text is drawn by rendering glyph coverage bitmaps and blending a colour through them into ARGB
 * texels. One path paints a line straight into the picture at a cell position and throws if a
 * glyph leaves it. The other first renders the text into a scratch picture, measures the texels
 * that hold ink, and uses that rectangle both to choose a size and to centre the result. Both
 * paths blend through blendOver and advance a pen glyph by glyph.
 */
#include "tools/resgen/TextPainting.h"

#include <font_face.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace resgen {

// Colours are stored unpremultiplied, so the weighted sum is divided by the resulting alpha. White
// at coverage 128 over 0xFF000000 gives a = 128, outA = 255 and 0xFF808080.
void blendOver(uint32_t& texel, uint32_t colour, unsigned coverage) {
    const unsigned a = ((colour >> 24) * coverage + 127) / 255;
    // Leaving here also keeps outA at 1 or more, so the division below never divides by zero.
    if (a == 0) return;
    const unsigned da = texel >> 24;
    const unsigned outA = a + (da * (255 - a) + 127) / 255;
    uint32_t out = outA << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned s = (colour >> shift) & 0xFF, d = (texel >> shift) & 0xFF;
        const unsigned v = (s * a * 255 + d * da * (255 - a) + outA * 255 / 2) / (outA * 255);
        // Rounding outA down can push v past 255: white with a = 128 over white with alpha 1 gives
        // 256, which would spill into the next channel.
        out |= std::min(v, 255u) << shift;
    }
    texel = out;
}

void paintText(Picture& picture, int x, int y, int width, TextAlign align, int size, uint32_t colour,
               const std::string& cp932Line) {
    const std::unique_ptr<platform::d3dx::FontFace> face = platform::d3dx::FontFace::open("IPAPGothic", size, 0);
    if (face == nullptr) throw std::runtime_error("no Japanese gothic font");
    const std::vector<platform::d3dx::Cp932Char> chars = platform::d3dx::splitCp932(cp932Line);
    int extent = 0;
    for (const auto c : chars) extent += face->advance(c);
    // Text wider than width is not clipped: centred it overhangs both sides, right-aligned it
    // starts left of x.
    int pen = x;
    if (align == TextAlign::centre) pen += (width - extent) / 2;
    else if (align == TextAlign::right) pen += width - extent;
    for (const auto c : chars) {
        const platform::d3dx::GlyphBitmap glyph = face->render(c);
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column) {
                const int ax = pen + glyph.left + column, ay = y + glyph.top + row;
                // The test runs before coverage is looked at, so even a blank bitmap texel outside
                // throws, and glyphs already drawn stay in the picture.
                if (ax < 0 || ay < 0 || ax >= static_cast<int>(picture.width) || ay >= static_cast<int>(picture.height))
                    throw std::runtime_error("text outside the atlas");
                blendOver(picture.argb[static_cast<size_t>(ay) * picture.width + ax], colour,
                          glyph.coverage[static_cast<size_t>(row) * glyph.width + column]);
            }
        pen += face->advance(c);
    }
}

namespace {

// The text's coverage in a picture of its own extent, white with the
// coverage as alpha.
Picture inked(const platform::d3dx::FontFace& face, const std::string& cp932Text) {
    const std::vector<platform::d3dx::Cp932Char> chars = platform::d3dx::splitCp932(cp932Text);
    int extent = 0;
    for (const auto c : chars) extent += face.advance(c);
    Picture out;
    // Two spare texels on each side catch glyphs that reach beyond their advance; the minimum of 1
    // covers empty text.
    out.width = static_cast<uint32_t>(std::max(extent, 1) + 4);
    out.height = static_cast<uint32_t>(face.lineHeight() + 4);
    out.argb.assign(static_cast<size_t>(out.width) * out.height, 0);
    int pen = 2;
    for (const auto c : chars) {
        const platform::d3dx::GlyphBitmap glyph = face.render(c);
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column) {
                const int ax = pen + glyph.left + column, ay = 2 + glyph.top + row;
                if (ax < 0 || ay < 0 || ax >= static_cast<int>(out.width) || ay >= static_cast<int>(out.height)) continue;
                blendOver(out.argb[static_cast<size_t>(ay) * out.width + ax], 0xFFFFFFFF,
                          glyph.coverage[static_cast<size_t>(row) * glyph.width + column]);
            }
        pen += face.advance(c);
    }
    return out;
}

struct Ink {
    int left, top, right, bottom;  // right and bottom exclusive
};

// With no ink the result is inverted (right and bottom 0), so its extents are negative: blank text
// fits a box of any non-negative size and the painting loops skip it.
Ink inkOf(const Picture& p) {
    Ink ink{static_cast<int>(p.width), static_cast<int>(p.height), 0, 0};
    for (int y = 0; y < static_cast<int>(p.height); ++y)
        for (int x = 0; x < static_cast<int>(p.width); ++x)
            if ((p.argb[static_cast<size_t>(y) * p.width + x] >> 24) > 0) {
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
            }
    return ink;
}


std::unique_ptr<platform::d3dx::FontFace> gothic(int size) {
    std::unique_ptr<platform::d3dx::FontFace> face = platform::d3dx::FontFace::open("IPAPGothic", size, 0);
    if (face == nullptr) throw std::runtime_error("no Japanese gothic font");
    return face;
}

}  // namespace

// Tries sizes downwards, and all texts must fit at the same one. A maxSize below 6 throws at once.
int fittingSize(const std::vector<std::string>& cp932Texts, int width, int height, int maxSize, bool outline) {
    // One texel each side: 30 texels of outlined ink need a width of 32.
    const int margin = outline ? 2 : 0;
    for (int size = maxSize; size >= 6; --size) {
        const std::unique_ptr<platform::d3dx::FontFace> face = gothic(size);
        bool fits = true;
        for (const std::string& text : cp932Texts) {
            const Ink ink = inkOf(inked(*face, text));
            fits = fits && ink.right - ink.left + margin <= width && ink.bottom - ink.top + margin <= height;
        }
        if (fits) return size;
    }
    throw std::runtime_error("text does not fit its box");
}

void paintTextCentred(Picture& picture, const Box& box, int size, uint32_t colour, uint32_t outline,
                      const std::string& cp932Text) {
    const Picture text = inked(*gothic(size), cp932Text);
    const Ink ink = inkOf(text);
    // For box.x 10, box.w 40 and ink from 2 to 22, dx is 18, so the ink starts at 20 with 10
    // texels free on either side.
    const int dx = box.x + (box.w - (ink.right - ink.left)) / 2 - ink.left;
    const int dy = box.y + (box.h - (ink.bottom - ink.top)) / 2 - ink.top;
    auto put = [&](int ox, int oy, uint32_t c) {
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x) {
                const int px = x + dx + ox, py = y + dy + oy;
                // Texels outside the picture are dropped here, where paintText would throw.
                if (px < 0 || py < 0 || px >= static_cast<int>(picture.width) || py >= static_cast<int>(picture.height))
                    continue;
                blendOver(picture.argb[static_cast<size_t>(py) * picture.width + px], c,
                          text.argb[static_cast<size_t>(y) * text.width + x] >> 24);
            }
    };
    // The eight shifted copies blend over one another, so a translucent outline grows denser where
    // they overlap. The fill must come last to cover them.
    if ((outline >> 24) > 0)
        for (int oy = -1; oy <= 1; ++oy)
            for (int ox = -1; ox <= 1; ++ox)
                if (ox != 0 || oy != 0) put(ox, oy, outline);
    put(0, 0, colour);
}

void paintFittedText(Picture& picture, const Box& box, int maxSize, uint32_t colour, uint32_t outline,
                     const std::string& cp932Text) {
    // The outline test matches the one in paintTextCentred, so the margin is reserved exactly when
    // an outline is drawn.
    const int size = fittingSize({cp932Text}, box.w, box.h, maxSize, (outline >> 24) > 0);
    paintTextCentred(picture, box, size, colour, outline, cp932Text);
}

}  // namespace resgen
