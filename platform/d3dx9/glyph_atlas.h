// The glyph cache of a D3DX font: each character rasterised once and packed
// into square ARGB pages (white, coverage in alpha), shelf by shelf. The font
// uploads a page again when its version changed.
#pragma once

#include "font_face.h"

#include <unordered_map>

namespace platform::d3dx {

struct AtlasGlyph {
    uint32_t page = 0;
    int x = 0, y = 0, width = 0, height = 0;  // in the page; width 0: nothing to draw
    int left = 0, top = 0;                    // offset from the cell's top-left corner
};

class GlyphAtlas {
public:
    // Pages are side x side texels; the side follows the cell height.
    explicit GlyphAtlas(int cellHeight);

    // The character's glyph, rasterised from face and packed on first use.
    const AtlasGlyph& glyph(const FontFace& face, Cp932Char c);

    int pageSide() const { return side_; }
    size_t pageCount() const { return pages_.size(); }
    const std::vector<uint32_t>& pageTexels(size_t page) const { return pages_[page].texels; }
    // Grows by one whenever glyphs are added to the page.
    uint32_t pageVersion(size_t page) const { return pages_[page].version; }

private:
    struct Page {
        std::vector<uint32_t> texels;
        uint32_t version = 0;
        int shelfY = 0, shelfHeight = 0, x = 0;
    };
    void place(AtlasGlyph& g, const GlyphBitmap& bitmap);

    int side_;
    std::vector<Page> pages_;
    std::unordered_map<Cp932Char, AtlasGlyph> glyphs_;
};

}  // namespace platform::d3dx
