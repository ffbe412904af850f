// ID3DXFont over the font layer: FontFace for metrics and glyph coverage,
// GlyphAtlas for the glyph pages, layoutText for DrawText's placement; each
// page is a managed texture rewritten when the atlas added glyphs to it, and
// glyphs are drawn as rectangles of a sprite.
#include "d3dx9core.h"

#include "font_face.h"
#include "glyph_atlas.h"

#include <com_object.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

using namespace platform::d3dx;

namespace {

// The font owns its face, atlas, page textures and, where needed, a private sprite. A draw runs
// layoutText, then drawGlyph for each placement, which looks the glyph up in the atlas and has
// pageTexture bring that page's texture up to date before the sprite uses it.
class Font final : public platform::ComObject<ID3DXFont> {
public:
    // The atlas_ initialiser reads face_, which works because members are built in declaration
    // order; face_ must stay declared before atlas_. The face must not be null.
    Font(IDirect3DDevice9* device, std::unique_ptr<FontFace> face, const D3DXFONT_DESCA& desc)
        : device_(device), face_(std::move(face)), atlas_(face_->lineHeight()), desc_(desc) {
        device_->AddRef();
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ID3DXFont) return give<ID3DXFont>(this, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT GetDevice(IDirect3DDevice9** device) override {
        if (!device) return D3DERR_INVALIDCALL;
        // The caller receives its own reference and has to release it.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    HRESULT GetDescA(D3DXFONT_DESCA* desc) override {
        if (!desc) return D3DERR_INVALIDCALL;
        *desc = desc_;
        return D3D_OK;
    }

    BOOL GetTextMetricsA(TEXTMETRICA* m) override {
        if (!m) return FALSE;
        *m = {};
        // The metrics come from the opened face, while GetDescA reports the values asked for at
        // creation, so the two heights can differ.
        m->tmHeight = face_->lineHeight();
        m->tmAscent = face_->ascent();
        // Keeps ascent plus descent equal to height: a line height of 16 with an ascent of 13
        // gives a descent of 3.
        m->tmDescent = face_->lineHeight() - face_->ascent();
        m->tmAveCharWidth = face_->averageWidth();
        m->tmMaxCharWidth = 2 * face_->averageWidth();  // a double-byte character
        m->tmWeight = static_cast<LONG>(desc_.Weight);
        m->tmDigitizedAspectX = m->tmDigitizedAspectY = 96;
        m->tmFirstChar = 0x20;
        m->tmLastChar = 0xFC;
        m->tmDefaultChar = 0x1F;
        m->tmBreakChar = 0x20;
        m->tmItalic = desc_.Italic ? 1 : 0;
        m->tmPitchAndFamily = desc_.PitchAndFamily;
        m->tmCharSet = desc_.CharSet;
        return TRUE;
    }

    INT DrawTextA(ID3DXSprite* sprite, LPCSTR text, INT count, RECT* rect, DWORD format, D3DCOLOR color) override {
        if (!text) return 0;
        // A negative count means null-terminated text; otherwise count bytes are taken without
        // looking for a terminator.
        const std::string_view bytes(text, count < 0 ? std::strlen(text) : static_cast<size_t>(count));
        const TextLayout layout = layoutText(bytes, rect, format, *face_);
        // Measuring returns before a sprite is made or a texture touched.
        if (format & DT_CALCRECT) {
            if (rect) *rect = layout.calcRect;
            return layout.height;
        }
        ID3DXSprite* drawer = sprite;
        if (!drawer) {
            // The private sprite is made once and kept for later calls. It gets its Begin and End
            // here, while a caller's sprite gets neither.
            if (!ownSprite_ && FAILED(D3DXCreateSprite(device_, &ownSprite_))) return 0;
            if (FAILED(ownSprite_->Begin(D3DXSPRITE_ALPHABLEND))) return 0;
            drawer = ownSprite_;
        }
        bool drawn = true;
        // drawGlyph stands left of && so that it still runs after an earlier glyph failed; the
        // other order would skip the rest of the text.
        for (const GlyphPlacement& p : layout.glyphs) drawn = drawGlyph(drawer, p, layout, color) && drawn;
        // End also stands first, so a successful Begin is matched even when a glyph failed.
        if (!sprite) drawn = SUCCEEDED(ownSprite_->End()) && drawn;
        return drawn ? layout.height : 0;
    }

    // Only the private sprite needs these calls: the page textures are in the managed pool, which
    // survives a lost device.
    HRESULT OnLostDevice() override { return ownSprite_ ? ownSprite_->OnLostDevice() : D3D_OK; }
    HRESULT OnResetDevice() override { return ownSprite_ ? ownSprite_->OnResetDevice() : D3D_OK; }

private:
    ~Font() override {
        // Page holds a raw pointer, so the textures are released by hand, and the device reference
        // goes last.
        for (Page& p : pages_) p.texture->Release();
        if (ownSprite_) ownSprite_->Release();
        device_->Release();
    }

    struct Page {
        IDirect3DTexture9* texture;
        uint32_t version;  // of the atlas page the texture holds
    };

    // The glyph's rectangle from its page, cut to the layout's clip rectangle.
    bool drawGlyph(ID3DXSprite* sprite, const GlyphPlacement& p, const TextLayout& layout, D3DCOLOR color) {
        // The lookup must precede pageTexture, since adding a glyph changes the page version
        // compared there.
        const AtlasGlyph& g = atlas_.glyph(*face_, p.c);
        if (g.width == 0) return true;
        LONG left = p.x + g.left, top = p.y + g.top;
        RECT source = {g.x, g.y, g.x + g.width, g.y + g.height};
        if (layout.clip) {
            const RECT& clip = layout.clipRect;
            // A glyph 10 wide at left 95 against a clip right of 100 loses 5 texels on the right.
            // At left -3 against a clip left of 0, cutLeft is 3: the source starts 3 texels later
            // and the glyph is drawn at 0.
            const LONG cutLeft = std::max<LONG>(clip.left - left, 0), cutTop = std::max<LONG>(clip.top - top, 0);
            source.left += cutLeft;
            source.top += cutTop;
            source.right -= std::max<LONG>(left + g.width - clip.right, 0);
            source.bottom -= std::max<LONG>(top + g.height - clip.bottom, 0);
            // A glyph wholly outside the clip rectangle counts as drawn, not as a failure.
            if (source.right <= source.left || source.bottom <= source.top) return true;
            left += cutLeft;
            top += cutTop;
        }
        IDirect3DTexture9* texture = pageTexture(g.page);
        if (!texture) return false;
        const D3DXVECTOR3 at(static_cast<float>(left), static_cast<float>(top), 0.f);
        return SUCCEEDED(sprite->Draw(texture, &source, nullptr, &at, color));
    }

    // The page's texture, made or rewritten when the atlas page changed.
    IDirect3DTexture9* pageTexture(uint32_t page) {
        // Fills the vector up to the wanted page, so that an index in pages_ is the atlas page
        // number. Textures made before a failure stay for the next call.
        while (pages_.size() <= page) {
            IDirect3DTexture9* t = nullptr;
            const auto side = static_cast<UINT>(atlas_.pageSide());
            if (FAILED(device_->CreateTexture(side, side, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr)))
                return nullptr;
            // The version ~0u makes a new texture differ from its atlas page below, so its first
            // use fills it.
            pages_.push_back({t, ~0u});
        }
        Page& p = pages_[page];
        if (p.version != atlas_.pageVersion(page)) {
            D3DLOCKED_RECT locked;
            if (FAILED(p.texture->LockRect(0, &locked, nullptr, 0))) return nullptr;
            const std::vector<uint32_t>& texels = atlas_.pageTexels(page);
            const auto side = static_cast<size_t>(atlas_.pageSide());
            // Copied row by row because Pitch may be larger than side * 4 bytes.
            for (size_t y = 0; y < side; ++y)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[y * side], side * 4);
            p.texture->UnlockRect(0);
            // Recorded only after the copy, so a failed lock leaves the old version and the next
            // draw tries again.
            p.version = atlas_.pageVersion(page);
        }
        return p.texture;
    }

    IDirect3DDevice9* device_;
    std::unique_ptr<FontFace> face_;
    GlyphAtlas atlas_;
    D3DXFONT_DESCA desc_;
    std::vector<Page> pages_;
    ID3DXSprite* ownSprite_ = nullptr;  // made at the first draw without a sprite
};

}  // namespace

HRESULT D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels, BOOL italic,
                        DWORD charSet, DWORD outputPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName,
                        LPD3DXFONT* font) {
    if (!device || !font) return D3DERR_INVALIDCALL;
    *font = nullptr;
    D3DXFONT_DESCA desc{};
    desc.Height = height;
    desc.Width = width;
    desc.Weight = weight;
    desc.MipLevels = mipLevels;
    desc.Italic = italic;
    desc.CharSet = static_cast<BYTE>(charSet);
    desc.OutputPrecision = static_cast<BYTE>(outputPrecision);
    desc.Quality = static_cast<BYTE>(quality);
    desc.PitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // The name is cut to LF_FACESIZE - 1 characters and desc starts zeroed, so FaceName stays
    // terminated. The face is opened by the same shortened name.
    const std::string_view name = faceName ? std::string_view(faceName).substr(0, LF_FACESIZE - 1) : "";
    std::copy(name.begin(), name.end(), desc.FaceName);
    std::unique_ptr<FontFace> face = FontFace::open(name, height, static_cast<int>(width));
    if (!face) return E_FAIL;
    *font = new (std::nothrow) Font(device, std::move(face), desc);
    return *font ? D3D_OK : E_OUTOFMEMORY;
}
