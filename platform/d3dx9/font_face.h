// A font face for D3DX fonts: the face name matched through fontconfig (asked
// with lang=ja, so the Windows Japanese names reach a Japanese gothic font),
// opened and rasterised with FreeType at D3DX's cell sizes.
#pragma once

#include "text_layout.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::d3dx {

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;          // offset of the bitmap from the cell's top-left corner
    std::vector<uint8_t> coverage;  // width x height, 0 to 255
};

class FontFace : public GlyphMetrics {
public:
    // faceName is cp932 (as the program passes it); height is the cell height in
    // pixels (0 takes 12, a negative value its magnitude); width > 0 fixes the
    // advance of a single-byte character to width and of a double-byte one to
    // 2 x width, 0 keeps the face's own advances. Null when no font matches or
    // the matched file does not open.
    static std::unique_ptr<FontFace> open(std::string_view faceName, int height, int width);
    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The matched family and file, for diagnostics and tests.
    const std::string& family() const { return family_; }
    const std::string& file() const { return file_; }

    int lineHeight() const override { return height_; }
    // Pixels from the cell's top to the baseline.
    int ascent() const { return ascent_; }
    int advance(Cp932Char c) const override;
    // The width given, or the face's advance of "x".
    int averageWidth() const { return averageWidth_; }
    // FreeType's glyph index of a character; 0 is the missing-glyph box.
    unsigned glyphIndex(Cp932Char c) const;
    // The character's coverage in its cell; empty for control characters.
    GlyphBitmap render(Cp932Char c) const;

private:
    struct Impl;
    FontFace(std::unique_ptr<Impl> impl, int height, int width);

    std::unique_ptr<Impl> impl_;
    std::string family_, file_;
    int height_, width_, ascent_, averageWidth_;
};

}  // namespace platform::d3dx
