/*
 * Keeps rendered glyphs in a map from character to position, and their pixels in pages filled from
 * left to right in shelves. A lookup that misses renders the character through the font face and
 * packs it into the last page; earlier pages are not revisited. The map key is the character
 * alone, so one atlas must serve one face at one size.
 */
#include "glyph_atlas.h"

#include <algorithm>
#include <bit>

namespace platform::d3dx {
namespace {
constexpr int padding = 1;  // empty texels between glyphs, so filtering never bleeds
}

// Sixteen cell heights, rounded up to a power of two and held within 256 to 2048: height 12 gives
// 256, 20 gives 512, 200 gives 2048.
GlyphAtlas::GlyphAtlas(int cellHeight)
    : side_(static_cast<int>(std::clamp(std::bit_ceil(static_cast<unsigned>(std::max(cellHeight, 1)) * 16u), 256u,
                                        2048u))) {}

const AtlasGlyph& GlyphAtlas::glyph(const FontFace& face, Cp932Char c) {
    const auto found = glyphs_.find(c);
    if (found != glyphs_.end()) return found->second;
    // The entry is made before rendering, so blank characters are cached too, with width 0. Map
    // references survive later insertions, so callers may keep the result.
    AtlasGlyph& g = glyphs_[c];
    const GlyphBitmap bitmap = face.render(c);
    if (bitmap.width > 0 && bitmap.height > 0) place(g, bitmap);
    return g;
}

void GlyphAtlas::place(AtlasGlyph& g, const GlyphBitmap& bitmap) {
    // A glyph larger than a page is cut to the page.
    const int w = std::min(bitmap.width, side_ - padding), h = std::min(bitmap.height, side_ - padding);
    if (pages_.empty()) pages_.push_back({std::vector<uint32_t>(static_cast<size_t>(side_) * side_, 0x00FFFFFF)});
    Page* page = &pages_.back();
    // With side 256, a glyph 10 wide at x 250 needs 261 and moves down a shelf.
    if (page->x + w + padding > side_) {  // next shelf
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
        page->x = 0;
    }
    if (page->shelfY + h + padding > side_) {  // next page
        pages_.push_back({std::vector<uint32_t>(static_cast<size_t>(side_) * side_, 0x00FFFFFF)});
        // push_back may have moved the pages, so the old pointer is stale.
        page = &pages_.back();
    }
    g.page = static_cast<uint32_t>(pages_.size() - 1);
    g.x = page->x;
    g.y = page->shelfY;
    g.width = w;
    g.height = h;
    g.left = bitmap.left;
    g.top = bitmap.top;
    // Rows step by bitmap.width, not w, because a cut glyph still has its full source rows.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            page->texels[static_cast<size_t>(g.y + y) * side_ + g.x + x] =
                0x00FFFFFFu | static_cast<uint32_t>(bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x]) << 24;
    page->x += w + padding;
    page->shelfHeight = std::max(page->shelfHeight, h + padding);
    ++page->version;
}

}  // namespace platform::d3dx
