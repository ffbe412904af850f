// Fonts on the offscreen device: text of each framework font size lands in
// the box its alignment implies (measured by the lit pixels, not by glyph
// shapes), wraps and clips as DrawText does, and follows a caller's sprite.
#include "tests/support/DeviceFixture.h"

#include <cp932.h>
#include <d3dx9.h>

#include <string>

using namespace d3d9test;

namespace {

// Each test draws through the fixture's device, reads the render target back and compares the
// bounding box of the lit pixels with cell positions worked out by hand. The target therefore has
// to be black before every draw that is measured, because litBox() reports whatever has been lit
// since the last clear().
class FontDrawTest : public DeviceFixture {
protected:
    // The base SetUp has to run first, since clear() already uses the device.
    void SetUp() override {
        DeviceFixture::SetUp();
        clear();
    }

    void clear() { device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.f, 0); }

    // The caller owns the returned font and must Release it. EXPECT_EQ is used because an ASSERT
    // cannot stand in a function that returns a value, so after a failure the caller may receive
    // null.
    ID3DXFont* makeFont(int height, UINT width) {
        ID3DXFont* font = nullptr;
        EXPECT_EQ(D3DXCreateFontA(device, height, width, FW_NORMAL, 0, FALSE, SHIFTJIS_CHARSET, 0, 0, 0,
                                  "MS Gothic", &font),
                  D3D_OK);
        return font;
    }

    // The rectangle is taken by value, so a caller can pass a braced literal and nothing DrawText
    // writes to it reaches the caller. The result is DrawText's own return value, the text height.
    INT draw(ID3DXFont* font, const std::string& text, RECT rect, DWORD format, ID3DXSprite* sprite = nullptr) {
        device->BeginScene();
        const INT h = font->DrawTextA(sprite, text.c_str(), -1, &rect, format, 0xFFFFFFFF);
        device->EndScene();
        return h;
    }

    // The bounding box of the lit pixels; right and bottom exclusive, empty as {0,0,0,0}.
    RECT litBox() {
        UINT w = 0, h = 0;
        const std::vector<D3DCOLOR> px = readTarget(&w, &h);
        // The box starts inside out, with left and top at the far edges and right and bottom at 0,
        // so the first lit pixel sets all four sides through min and max. The text is white on
        // black, so the blue byte alone tells how bright a pixel is; faint edge pixels up to 0x40
        // do not count.
        RECT box = {LONG(w), LONG(h), 0, 0};
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                if ((px[y * w + x] & 0xFF) > 0x40) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        // Any lit pixel makes right at least 1, so 0 here can only mean that nothing was lit.
        if (box.right == 0) box = {0, 0, 0, 0};
        return box;
    }
};

// Lit pixels inside the cells [left, left + width) x [top, top + height),
// filling most of their width.
::testing::AssertionResult fits(const RECT& lit, LONG left, LONG top, LONG width, LONG height) {
    // The outer limits are exact, while the lower limits leave room for the blank margins inside a
    // cell. For a 36x12 run of cells the lit box must be at least 27 wide and 6 high, so an empty
    // or badly shrunken drawing fails too.
    if (lit.left >= left && lit.right <= left + width && lit.top >= top && lit.bottom <= top + height &&
        lit.right - lit.left >= width * 3 / 4 && lit.bottom - lit.top >= height / 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "lit " << lit.left << "," << lit.top << "-" << lit.right << ","
                                         << lit.bottom << " cells " << left << "," << top << " " << width << "x"
                                         << height;
}

TEST_F(FontDrawTest, EachFrameworkFontAndAlignmentFillsItsCells) {
    // "W" and "漢字" and "M": 1 + 2 + 2 + 1 half-width advances.
    const std::string text = "W" + platform::utf8ToCp932("漢字") + "M";
    const RECT box = {100, 100, 400, 300};
    const struct {
        int height;
        UINT width;
    } sizes[] = {{12, 6}, {16, 8}, {24, 12}};
    const struct {
        DWORD format;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 centre, 2 bottom
    } aligns[] = {{DT_LEFT | DT_TOP, 0, 0},
                  {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 1, 1},
                  {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 2, 2},
                  {DT_CENTER | DT_TOP, 1, 0},
                  {DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 2, 1}};
    for (const auto& s : sizes) {
        ID3DXFont* font = makeFont(s.height, s.width);
        ASSERT_NE(font, nullptr);
        // Six half-width advances: 36 pixels for the 6-wide font, 48 for the 8-wide and 72 for the
        // 12-wide.
        const LONG w = 6 * static_cast<LONG>(s.width), h = s.height;
        for (const auto& a : aligns) {
            SCOPED_TRACE(testing::Message() << "height " << s.height << " format " << a.format);
            // Without this the text of the previous alignment would still be lit and widen the
            // measured box.
            clear();
            const INT result = draw(font, text, box, a.format);
            // The box is 300 wide and 200 high. With the 12x6 font (w 36, h 12), left is 100, 232
            // or 364 and top is 100, 194 or 288.
            const LONG left = a.column == 0 ? 100 : a.column == 1 ? 100 + (300 - w) / 2 : 400 - w;
            const LONG top = a.row == 0 ? 100 : a.row == 1 ? 100 + (200 - h) / 2 : 300 - h;
            EXPECT_TRUE(fits(litBox(), left, top, w, h));
            // The returned height runs from the top of the rectangle to the bottom of the text,
            // not just over the line: for the 12-high font it is 12 at the top, 106 centred and
            // 200 at the bottom.
            EXPECT_EQ(result, top - 100 + h);
        }
        D3DXFONT_DESCA desc;
        ASSERT_EQ(font->GetDescA(&desc), D3D_OK);
        EXPECT_EQ(desc.Height, s.height);
        EXPECT_EQ(desc.Width, s.width);
        EXPECT_EQ(desc.CharSet, SHIFTJIS_CHARSET);
        EXPECT_STREQ(desc.FaceName, "MS Gothic");
        TEXTMETRICA tm;
        ASSERT_TRUE(font->GetTextMetricsA(&tm));
        EXPECT_EQ(tm.tmHeight, s.height);
        EXPECT_EQ(tm.tmAveCharWidth, LONG(s.width));
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        font->Release();
    }
}

TEST_F(FontDrawTest, CalcRectMeasuresWithoutDrawing) {
    ID3DXFont* font = makeFont(16, 8);
    RECT rect = {10, 20, 500, 500};
    const std::string text = "abc\n" + platform::utf8ToCp932("日本語です");
    // Two lines of 16 pixels give 32. No scene is opened, as DT_CALCRECT only measures.
    EXPECT_EQ(font->DrawTextA(nullptr, text.c_str(), -1, &rect, DT_CALCRECT, 0xFFFFFFFF), 32);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    // The wider second line decides: 5 x 16 = 80, against 24 for "abc". The right edge shrinks
    // from 500 to fit.
    EXPECT_EQ(rect.right, 10 + 80);  // five double-byte characters
    EXPECT_EQ(rect.bottom, 20 + 32);
    EXPECT_EQ(litBox().right, 0);
    // A count shorter than the text takes that many bytes.
    rect = {0, 0, 500, 500};
    // Three bytes are "abc" without the line feed, so one line of 16 and a width of 3 x 8 = 24.
    // The rectangle is set afresh beforehand because the first call overwrote it.
    EXPECT_EQ(font->DrawTextA(nullptr, text.c_str(), 3, &rect, DT_CALCRECT, 0xFFFFFFFF), 16);
    EXPECT_EQ(rect.right, 24);
    font->Release();
}

TEST_F(FontDrawTest, WordBreakWrapsJapaneseTextAndClippingCutsAtTheRectangle) {
    ID3DXFont* font = makeFont(12, 6);
    // Eight kanji (96 pixels) in a 50-pixel-wide box: two lines of four.
    const std::string text = platform::utf8ToCp932("一二三四五六七八");
    // Four 12-pixel cells take 48 of the 50 pixels and a fifth would need 60, so the line breaks
    // after four.
    EXPECT_EQ(draw(font, text, {0, 0, 50, 200}, DT_WORDBREAK), 24);
    EXPECT_TRUE(fits(litBox(), 0, 0, 48, 24));

    // Clipped to the box: nothing right of x 30 or below y 6.
    clear();
    draw(font, text, {0, 0, 30, 6}, DT_SINGLELINE);
    RECT lit = litBox();
    EXPECT_LE(lit.right, 30);
    EXPECT_LE(lit.bottom, 6);
    // An empty box would also satisfy the two upper limits; this proves that the part inside the
    // rectangle was still drawn.
    EXPECT_GT(lit.right, 20);
    clear();
    draw(font, text, {0, 0, 30, 6}, DT_SINGLELINE | DT_NOCLIP);
    lit = litBox();
    // The eighth kanji starts at 7 x 12 = 84, so light beyond that shows the whole line was drawn
    // past the 30-pixel box.
    EXPECT_GT(lit.right, 84);
    EXPECT_GT(lit.bottom, 8);
    font->Release();
}

TEST_F(FontDrawTest, TextFollowsTheCallersSpriteTransform) {
    ID3DXFont* font = makeFont(24, 12);
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
    D3DXMATRIX move;
    D3DXMatrixTranslation(&move, 300, 200, 0);
    // The scene is opened here instead of through draw(), because the sprite's Begin and End must
    // enclose the text and both lie inside the scene.
    device->BeginScene();
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    sprite->SetTransform(&move);
    RECT rect = {0, 0, 200, 24};
    EXPECT_EQ(font->DrawTextA(sprite, "HHHH", -1, &rect, DT_LEFT, 0xFFFFFFFF), 24);
    // The sprite batches its quads, so End has to come before EndScene and before the target is
    // read.
    ASSERT_EQ(sprite->End(), D3D_OK);
    device->EndScene();
    // Four 12-pixel advances make 48, moved by (300, 200). The text lands outside the numbers of
    // its own rectangle, so that rectangle must apply before the sprite's transform.
    EXPECT_TRUE(fits(litBox(), 300, 200, 48, 24));
    EXPECT_EQ(font->OnLostDevice(), D3D_OK);
    EXPECT_EQ(font->OnResetDevice(), D3D_OK);
    sprite->Release();
    font->Release();
}

TEST_F(FontDrawTest, CreationWithoutADeviceIsRefused) {
    // A non-null marker, not a real object; nothing here dereferences or releases it.
    ID3DXFont* font = reinterpret_cast<ID3DXFont*>(1);
    EXPECT_EQ(D3DXCreateFontA(nullptr, 12, 6, FW_NORMAL, 0, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, "MS Gothic", &font),
              D3DERR_INVALIDCALL);
}

}  // namespace
