// fontconfig (FcNameParse, FcFontMatch) picks the file; FreeType (FT_New_Face,
// FT_Load_Glyph with FT_LOAD_RENDER) sizes and rasterises it. The FreeType
// library object is shared and guarded: faces are made on any thread.
#include "font_face.h"

#include <cp932.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <mutex>

namespace platform::d3dx {
namespace {

// Held while the shared library changes, as when open makes a face and ~Impl closes one. It is not
// recursive, so a thread that holds it must not destroy an Impl.
std::mutex& libraryMutex() {
    static std::mutex m;
    return m;
}

// The process's FreeType library; call with libraryMutex held.
FT_Library library() {
    // Tried once per process: if the start fails, null stays here and later calls to open return
    // null too.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

// The file and family fontconfig gives for "<face>:lang=ja".
bool matchFace(const std::string& faceUtf8, std::string& file, std::string& family) {
    FcPattern* pattern = FcPatternCreate();
    if (!faceUtf8.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceUtf8.c_str()));
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    // The pattern holds its own copy of the language set, so this one can go at once.
    FcLangSetDestroy(langs);
    // FcFontMatch expects both substitutions to have been done: first the configuration's rules,
    // then the defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    FcChar8* name = nullptr;
    const bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch;
    // path and name point into match, so they are copied before it is destroyed. Only a missing
    // file fails the match; a missing family leaves the string as it was.
    if (ok) file = reinterpret_cast<const char*>(path);
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) family = reinterpret_cast<const char*>(name);
    FcPatternDestroy(match);
    return ok;
}

}  // namespace

struct FontFace::Impl {
    FT_Face face = nullptr;
    ~Impl() {
        std::lock_guard lock(libraryMutex());
        if (face) FT_Done_Face(face);
    }
};

FontFace::FontFace(std::unique_ptr<Impl> impl, int height, int width)
    : impl_(std::move(impl)), height_(height), width_(width) {
    FT_Face face = impl_->face;
    // The em square is the cell height; a fixed width narrows or widens the
    // glyphs so that a half-width character fills width pixels.
    FT_Set_Pixel_Sizes(face, width > 0 ? static_cast<FT_UInt>(2 * width) : 0, static_cast<FT_UInt>(height));
    // descender is negative below the baseline, so the subtraction gives the full height. With
    // ascender 880, descender -120 and height 20, the ascent is 17.6, rounded to 18. A face
    // without usable metrics takes 0.8 of the height.
    const double span = static_cast<double>(face->ascender) - face->descender;
    ascent_ = static_cast<int>(std::lround(height * (span > 0 ? face->ascender / span : 0.8)));
    // advance reads the pixel size and width_, so this has to follow both.
    averageWidth_ = width > 0 ? width : advance('x');
}

FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::open(std::string_view faceName, int height, int width) {
    if (height == 0) height = 12;
    height = std::abs(height);
    std::string file, family;
    // Declared outside the locked block: on an early return the lock is released first, and ~Impl
    // can then take the same mutex without deadlock.
    auto impl = std::make_unique<Impl>();
    {
        std::lock_guard lock(libraryMutex());
        if (!FcInit() || !matchFace(cp932ToUtf8(faceName), file, family)) return nullptr;
        if (!library() || FT_New_Face(library(), file.c_str(), 0, &impl->face) != 0) {
            impl->face = nullptr;
            return nullptr;
        }
    }
    std::unique_ptr<FontFace> font(new FontFace(std::move(impl), height, std::max(width, 0)));
    font->family_ = family;
    font->file_ = file;
    return font;
}

unsigned FontFace::glyphIndex(Cp932Char c) const {
    const char32_t u = cp932CharToUnicode(c);
    return u ? FT_Get_Char_Index(impl_->face, u) : 0;
}

int FontFace::advance(Cp932Char c) const {
    if (c < 0x20) return 0;
    // A fixed width ignores the face: with width_ 8, a single-byte character moves 8 pixels and a
    // double-byte one 16.
    if (width_ > 0) return isDoubleByte(c) ? 2 * width_ : width_;
    if (FT_Load_Glyph(impl_->face, glyphIndex(c), FT_LOAD_DEFAULT) != 0) return 0;
    // FreeType gives 26.6 fixed point, 64 units to a pixel; adding 32 rounds to nearest, so 480
    // (7.5 pixels) becomes 8.
    return static_cast<int>((impl_->face->glyph->advance.x + 32) >> 6);
}

GlyphBitmap FontFace::render(Cp932Char c) const {
    GlyphBitmap out;
    if (c < 0x20) return out;
    FT_Face face = impl_->face;
    // Loading overwrites the face's single glyph slot, which advance uses too, so calls on one
    // font must not overlap although they are const.
    if (FT_Load_Glyph(face, glyphIndex(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0) return out;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return out;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = face->glyph->bitmap_left;
    // bitmap_top counts up from the baseline, the cell counts down from its top: ascent 18 and
    // bitmap_top 14 put the first row at 4.
    out.top = ascent_ - face->glyph->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    // Source rows are pitch bytes apart, which can exceed the width; coverage is packed without
    // gaps.
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.coverage[static_cast<size_t>(y) * out.width + x] = bm.buffer[y * bm.pitch + x];
    return out;
}

}  // namespace platform::d3dx
