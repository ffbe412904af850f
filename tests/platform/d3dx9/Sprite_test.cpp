// Sprites on the offscreen device: where rectangles land when placed, centred,
// scaled and rotated, how they are tinted and blended, which states a draw
// takes, and how draws are batched.
#include "tests/support/DeviceFixture.h"

#include <d3d9_layer.h>
#include <d3dx9.h>

using namespace d3d9test;

namespace {

constexpr D3DCOLOR red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF,
                   black = 0xFF000000;

// Gives each test a sprite, a small marked texture and a black target inside an open scene. Tests
// can therefore draw at once and read pixels back, and need no BeginScene of their own.
class SpriteTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_EQ(D3DXCreateSprite(device, &sprite), D3D_OK);
        // 16 x 8: left half red, right half blue; the top-left texel green.
        texture = makeTexture(16, 8, D3DFMT_A8R8G8B8, [](UINT x, UINT y) {
            return x == 0 && y == 0 ? green : x < 8 ? red : blue;
        });
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, black, 1.f, 0);
        device->BeginScene();
    }
    void TearDown() override {
        // Google Test runs TearDown even when an assertion in SetUp has failed, so the pointers
        // may still be null here. The texture and the sprite belong to the device and are released
        // before the base class takes it down.
        if (device) device->EndScene();
        if (texture) texture->Release();
        if (sprite) sprite->Release();
        DeviceFixture::TearDown();
    }

    // One full Begin, Draw, End round. A null transform means that SetTransform is not called, not
    // that an identity is set. A failed assertion leaves only this helper, so the calling test
    // carries on.
    void drawOnce(const D3DXMATRIX* transform, const D3DXVECTOR3* centre, const D3DXVECTOR3* position,
                  D3DCOLOR color = white, const RECT* rect = nullptr, DWORD flags = D3DXSPRITE_ALPHABLEND) {
        ASSERT_EQ(sprite->Begin(flags), D3D_OK);
        if (transform) sprite->SetTransform(transform);
        ASSERT_EQ(sprite->Draw(texture, rect, centre, position, color), D3D_OK);
        ASSERT_EQ(sprite->End(), D3D_OK);
    }

    // The bounding box of the pixels that are not black.
    RECT litBox() {
        UINT w = 0, h = 0;
        const std::vector<D3DCOLOR> px = readTarget(&w, &h);
        // The box starts inside out, so the first lit pixel sets all four edges; if nothing is lit
        // it comes back as {w, h, -1, -1}. Right and bottom are exclusive, as usual for a RECT.
        // Alpha is ignored, so opaque black counts as unlit.
        RECT box = {LONG(w), LONG(h), -1, -1};
        for (UINT y = 0; y < h; ++y)
            for (UINT x = 0; x < w; ++x)
                if ((px[y * w + x] & 0xFFFFFF) != 0) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    ID3DXSprite* sprite = nullptr;
    IDirect3DTexture9* texture = nullptr;
};

// Checks the edges one by one without stopping, so a failure shows each edge that is off.
void expectBox(const RECT& got, const RECT& want) {
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

TEST_F(SpriteTest, PlacedTexelForTexelAtItsPosition) {
    const D3DXVECTOR3 at(10, 20, 0);
    drawOnce(nullptr, nullptr, &at);
    // 16 x 8 texels placed at (10, 20) end at 10 + 16 = 26 and 20 + 8 = 28.
    expectBox(litBox(), {10, 20, 26, 28});
    // Texel centres on pixel centres: even with linear filtering each pixel is one texel.
    EXPECT_EQ(pixel(10, 20), green);
    EXPECT_EQ(pixel(11, 20), red);
    // Column 17 is texel 7, the last red one, and column 18 is texel 8, the first blue one. A
    // shift of one pixel would break this pair.
    EXPECT_EQ(pixel(17, 24), red);
    EXPECT_EQ(pixel(18, 24), blue);
    EXPECT_EQ(pixel(25, 27), blue);
}

TEST_F(SpriteTest, CentreAndSourceRectangle) {
    const D3DXVECTOR3 centre(4, 2, 0), at(50, 50, 0);
    const RECT right = {8, 0, 16, 4};
    drawOnce(nullptr, &centre, &at, white, &right);
    // The centre is the point of the source rectangle that lands on the position: 50 - 4 = 46 and
    // 50 - 2 = 48. The size is that of the rectangle, 8 x 4, not of the texture.
    expectBox(litBox(), {46, 48, 54, 52});
    EXPECT_EQ(pixel(46, 48), blue);
    EXPECT_EQ(pixel(53, 51), blue);
}

TEST_F(SpriteTest, TransformScalesAndRotates) {
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 2, 3, 1);
    const D3DXVECTOR3 at(10, 10, 0);
    drawOnce(&scale, nullptr, &at);
    // The transform applies to the position too: (10, 10) moves to (20, 30). The picture grows to
    // 32 x 24, which gives 52 and 54.
    expectBox(litBox(), {20, 30, 52, 54});
    EXPECT_TRUE(near(pixel(30, 40), red, 4));
    EXPECT_TRUE(near(pixel(45, 40), blue, 4));

    // A quarter turn maps (x, y) to (-y, x): the 16 x 8 picture stands 8 wide
    // and 16 high to the left of the translation, red on top.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, black, 1.f, 0);
    D3DXMATRIX turn, move, both;
    D3DXMatrixRotationZ(&turn, D3DX_PI / 2);
    D3DXMatrixTranslation(&move, 100, 100, 0);
    // Direct3D multiplies row vectors from the left, so the turn comes first and the move second.
    // The other order would swing the offset of 100 around the origin as well.
    D3DXMatrixMultiply(&both, &turn, &move);
    drawOnce(&both, nullptr, nullptr);
    expectBox(litBox(), {92, 100, 100, 116});
    EXPECT_TRUE(near(pixel(95, 103), red, 4));
    EXPECT_TRUE(near(pixel(95, 112), blue, 4));
}

TEST_F(SpriteTest, ColourTintsAndAlphaBlendsWithTheFlag) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.f, 0);
    const D3DXVECTOR3 a(0, 0, 0), b(0, 20, 0);
    // Starts at (1, 1) to leave out the green corner texel.
    const RECT redPart = {1, 1, 8, 8};
    drawOnce(nullptr, nullptr, &a, 0x80FFFFFF, &redPart);
    drawOnce(nullptr, nullptr, &b, 0x80FFFFFF, &redPart, 0);
    // 0x80 is about one half: red 255 / 2 gives 0x80 and the blue behind keeps the other half.
    // Alpha goes through the same blend: 128 * 0.5 + 255 * 0.5 is about 191 = 0xBF.
    EXPECT_TRUE(near(pixel(3, 3), 0xBF800080, 2));   // half red over blue (alpha blends too)
    EXPECT_TRUE(near(pixel(3, 23), 0x80FF0000, 2));  // opaque draw: red, alpha written as is

    // Tint: white texels times the colour.
    IDirect3DTexture9* whiteTexture = makeTexture(1, 1, D3DFMT_A8R8G8B8, [](UINT, UINT) { return white; });
    D3DXMATRIX size;
    D3DXMatrixScaling(&size, 10, 10, 1);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    sprite->SetTransform(&size);
    // Without a position the sprite sits at the origin, and the scale of 10 stretches its single
    // texel over pixels 0 to 9. Pixel 10 must still show the background.
    sprite->Draw(whiteTexture, nullptr, nullptr, nullptr, 0xFF40C020);
    sprite->End();
    EXPECT_TRUE(near(pixel(0, 0), 0xFF40C020, 1));
    EXPECT_TRUE(near(pixel(9, 9), 0xFF40C020, 1));
    EXPECT_EQ(pixel(10, 10), 0xFF0000FFu);
    whiteTexture->Release();
}

TEST_F(SpriteTest, BeginSetsTwoDimensionalStatesAndEndRestoresThem) {
    // These values differ from what the sprite uses, so the checks after End can tell restored
    // states from leftovers.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    // Draw and End outside a Begin are refused, and so is a second Begin inside one.
    EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, white), D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    EXPECT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3DERR_INVALIDCALL);
    DWORD v = 0;
    device->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD(D3DCULL_NONE));
    device->GetRenderState(D3DRS_ZENABLE, &v);
    EXPECT_EQ(v, DWORD(D3DZB_FALSE));
    device->GetRenderState(D3DRS_ALPHABLENDENABLE, &v);
    EXPECT_EQ(v, DWORD(TRUE));
    // A null texture is refused without closing the sprite: the End that follows still succeeds.
    EXPECT_EQ(sprite->Draw(nullptr, nullptr, nullptr, nullptr, white), D3DERR_INVALIDCALL);
    ASSERT_EQ(sprite->End(), D3D_OK);
    device->GetRenderState(D3DRS_CULLMODE, &v);
    EXPECT_EQ(v, DWORD(D3DCULL_CW));
    device->GetRenderState(D3DRS_DESTBLEND, &v);
    EXPECT_EQ(v, DWORD(D3DBLEND_ONE));
    device->GetRenderState(D3DRS_ZENABLE, &v);
    EXPECT_EQ(v, DWORD(D3DZB_TRUE));
    device->GetTextureStageState(0, D3DTSS_COLOROP, &v);
    EXPECT_EQ(v, DWORD(D3DTOP_SELECTARG2));
}

TEST_F(SpriteTest, EachDrawKeepsTheStatesOfItsCallAndLikeDrawsShareABatch) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000080, 1.f, 0);
    const RECT redPart = {1, 1, 8, 8};
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    // Counted from after Begin to after End, so draws that are held back and sent only by End are
    // included.
    const platform::d3d9::DeviceCounters before = platform::d3d9::currentFrameCounters(device);
    // Additive, then back to the usual blend before the next draw and before End.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    // The part is 7 pixels wide and the steps are 10, so the sprites do not overlap and no pixel
    // is blended twice.
    for (float x : {0.f, 10.f}) {
        const D3DXVECTOR3 at(x, 0, 0);
        sprite->Draw(texture, &redPart, nullptr, &at, 0x80FFFFFF);
    }
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    for (float x : {20.f, 30.f, 40.f}) {
        const D3DXVECTOR3 at(x, 0, 0);
        sprite->Draw(texture, &redPart, nullptr, &at, 0x80FFFFFF);
    }
    ASSERT_EQ(sprite->End(), D3D_OK);
    // Five sprites make two batches, two additive and three ordinary: the state change forces a
    // split, but equal neighbours are joined.
    EXPECT_EQ(platform::d3d9::currentFrameCounters(device).drawCalls - before.drawCalls, 2u);
    // Additive keeps the whole background: red 0x80 joins blue 0x80, and alpha saturates at 0xFF.
    // In the ordinary blend below, the blue is halved to 0x40.
    EXPECT_TRUE(near(pixel(2, 2), 0xFF800080, 2));   // half red added to navy
    EXPECT_TRUE(near(pixel(12, 2), 0xFF800080, 2));
    EXPECT_TRUE(near(pixel(22, 2), 0xBF800040, 2));  // half red over navy
    EXPECT_TRUE(near(pixel(42, 2), 0xBF800040, 2));
}

TEST_F(SpriteTest, LostDeviceEndsABegunSpriteWithoutDrawing) {
    ASSERT_EQ(sprite->Begin(0), D3D_OK);
    sprite->Draw(texture, nullptr, nullptr, nullptr, white);
    // The queued draw is dropped rather than sent, as the black pixel shows. The open Begin is
    // closed with it: depth testing is back on, and a new Begin is accepted.
    ASSERT_EQ(sprite->OnLostDevice(), D3D_OK);
    ASSERT_EQ(sprite->OnResetDevice(), D3D_OK);
    EXPECT_EQ(pixel(2, 2), black);
    DWORD v = 0;
    device->GetRenderState(D3DRS_ZENABLE, &v);
    EXPECT_EQ(v, DWORD(D3DZB_TRUE));
    EXPECT_EQ(sprite->Begin(0), D3D_OK);
    EXPECT_EQ(sprite->End(), D3D_OK);
}

}  // namespace
