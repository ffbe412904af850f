// Where pixels land: pre-transformed geometry on exact pixels and texels,
// point sprites with their size rule and texture orientation, and render
// targets drawn into, sampled back upright, copied and read back.
#include "tests/support/DeviceFixture.h"

#include <cstring>

using namespace d3d9test;

namespace {

DWORD bits(float value) {
    DWORD out;
    std::memcpy(&out, &value, sizeof(out));
    return out;
}

class PlacementTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    }

    // The bounding box of the pixels that differ from black.
    RECT litBox() {
        UINT width = 0, height = 0;
        const std::vector<D3DCOLOR> all = readTarget(&width, &height);
        RECT box{LONG(width), LONG(height), -1, -1};
        for (UINT y = 0; y < height; ++y) {
            for (UINT x = 0; x < width; ++x) {
                if (all[static_cast<size_t>(y) * width + x] == 0xFF000000u) continue;
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
        }
        return box;
    }
};

void expectBox(const RECT& box, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(box.left, left);
    EXPECT_EQ(box.top, top);
    EXPECT_EQ(box.right, right);
    EXPECT_EQ(box.bottom, bottom);
}

}  // namespace

TEST_F(PlacementTest, PretransformedQuadCoversExactlyItsPixels) {
    // Pixel centres sit at integer coordinates: edges at 10 and 30 take the
    // pixels 10 to 29.
    drawScreenRect(10, 20, 30, 44, 0xFFFFFFFF);
    expectBox(litBox(), 10, 20, 30, 44);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    // Half-pixel edges (the usual 2D offset) take the same count of pixels.
    drawScreenRect(99.5f, 199.5f, 107.5f, 203.5f, 0xFFFFFFFF);
    expectBox(litBox(), 100, 200, 108, 204);
}

TEST_F(PlacementTest, TexelsMapOneToOneWithTheHalfPixelOffset) {
    // A 4 x 4 texture of distinct texels drawn at its size, offset by half a
    // pixel: each pixel shows its own texel, also with linear filtering.
    auto texel = [](UINT x, UINT y) { return D3DCOLOR_ARGB(0xFF, x * 60, y * 60, 0x80); };
    IDirect3DTexture9* texture = makeTexture(4, 4, D3DFMT_A8R8G8B8, texel);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (DWORD filter : {D3DTEXF_POINT, D3DTEXF_LINEAR}) {
        SCOPED_TRACE(filter);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
        drawScreenRect(40 - 0.5f, 60 - 0.5f, 44 - 0.5f, 64 - 0.5f, 0xFFFFFFFF);
        UINT width = 0;
        const std::vector<D3DCOLOR> all = readTarget(&width);
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
                EXPECT_TRUE(near(all[(60 + y) * width + 40 + x], texel(x, y), 1)) << x << "," << y;
    }
    texture->Release();
}

TEST_F(PlacementTest, PointSpriteIsItsSizeInPixelsWithTheTextureUpright) {
    // Top half red, bottom half green.
    IDirect3DTexture9* texture =
        makeTexture(2, 2, D3DFMT_A8R8G8B8, [](UINT, UINT y) { return y == 0 ? 0xFFFF0000u : 0xFF00FF00u; });
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSIZE, bits(8.f));
    struct Point {
        float x, y, z, rhw;
        D3DCOLOR color;
    };
    const Point point{100, 100, 0.5f, 1, 0xFFFFFFFF};
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(Point)), D3D_OK);
    expectBox(litBox(), 96, 96, 104, 104);
    EXPECT_EQ(pixel(100, 97), 0xFFFF0000u);
    EXPECT_EQ(pixel(100, 102), 0xFF00FF00u);
    texture->Release();
}

TEST_F(PlacementTest, PointSizeFromTheVertexAndLinesOnTheirPixels) {
    // A size in the vertex wins over the state's.
    struct SizedPoint {
        float x, y, z, rhw;
        float size;
        D3DCOLOR color;
    };
    device->SetRenderState(D3DRS_POINTSIZE, bits(8.f));
    const SizedPoint point{50, 50, 0.5f, 1, 4.f, 0xFFFFFFFF};
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_PSIZE | D3DFVF_DIFFUSE);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(SizedPoint)), D3D_OK);
    expectBox(litBox(), 48, 48, 52, 52);

    // A horizontal line list and a strip along row and column centres.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    const ScreenVertex line[2] = {{10, 20, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {30, 20, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    device->SetFVF(kScreenFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(ScreenVertex)), D3D_OK);
    const ScreenVertex strip[3] = {{60, 10, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                   {60, 30, 0.5f, 1, 0xFFFFFFFF, 0, 0},
                                   {80, 30, 0.5f, 1, 0xFFFFFFFF, 0, 0}};
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINESTRIP, 2, strip, sizeof(ScreenVertex)), D3D_OK);
    UINT width = 0;
    const std::vector<D3DCOLOR> all = readTarget(&width);
    auto at = [&](int x, int y) { return all[static_cast<size_t>(y) * width + x]; };
    EXPECT_EQ(at(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(at(20, 19), 0xFF000000u);
    EXPECT_EQ(at(20, 21), 0xFF000000u);
    EXPECT_EQ(at(60, 20), 0xFFFFFFFFu);
    EXPECT_EQ(at(70, 30), 0xFFFFFFFFu);
    EXPECT_EQ(at(70, 20), 0xFF000000u);
}

TEST_F(PlacementTest, PointScaleShrinksSpritesWithDistance) {
    // Size = viewport height x size x sqrt(1 / (A + B d + C d^2)); with C = 1
    // that is 768 x size / d: 768 / 128 / 0.75 = 8 pixels at distance 0.75.
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSIZE, bits(1.f / 128));
    device->SetRenderState(D3DRS_POINTSIZE_MIN, bits(0.f));
    device->SetRenderState(D3DRS_POINTSCALE_A, bits(0.f));
    device->SetRenderState(D3DRS_POINTSCALE_B, bits(0.f));
    device->SetRenderState(D3DRS_POINTSCALE_C, bits(1.f));
    const ColorVertex point{0, 0, 0.75f, 0xFFFFFFFF};  // identity view and projection: the screen centre
    device->SetFVF(kColorFvf);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(ColorVertex)), D3D_OK);
    expectBox(litBox(), 508, 380, 516, 388);

    // The maximum clamps it.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    device->SetRenderState(D3DRS_POINTSIZE_MAX, bits(4.f));
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, &point, sizeof(ColorVertex)), D3D_OK);
    expectBox(litBox(), 510, 382, 514, 386);
}

TEST_F(PlacementTest, RenderTargetIsSampledUprightAndReadsBackTopFirst) {
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target,
                                    nullptr), D3D_OK);
    IDirect3DSurface9* surface = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &surface), D3D_OK);
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &backBuffer), D3D_OK);

    // Into the target: red top half, blue bottom half; a white pixel at (0, 0).
    ASSERT_EQ(device->SetRenderTarget(0, surface), D3D_OK);
    D3DVIEWPORT9 viewport;
    device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 64u);
    EXPECT_EQ(viewport.Height, 32u);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1.f, 0);
    drawScreenRect(0, 0, 64, 16, 0xFFFF0000);
    drawScreenRect(0, 0, 1, 1, 0xFFFFFFFF);
    {
        UINT width = 0;
        const std::vector<D3DCOLOR> rows = readTarget(&width);
        EXPECT_EQ(width, 64u);
        EXPECT_EQ(rows[0], 0xFFFFFFFFu);
        EXPECT_EQ(rows[64 * 4 + 10], 0xFFFF0000u);
        EXPECT_EQ(rows[64 * 28 + 10], 0xFF0000FFu);
    }

    // Sampled onto the back buffer at its size.
    ASSERT_EQ(device->SetRenderTarget(0, backBuffer), D3D_OK);
    device->SetTexture(0, target);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    drawScreenRect(200 - 0.5f, 100 - 0.5f, 264 - 0.5f, 132 - 0.5f, 0xFFFFFFFF);
    device->SetTexture(0, nullptr);
    EXPECT_EQ(pixel(200, 100), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(220, 104), 0xFFFF0000u);
    EXPECT_EQ(pixel(220, 128), 0xFF0000FFu);

    // StretchRect copies the target's top half into the back buffer, then
    // the whole target scaled to half its size.
    const RECT top{0, 0, 64, 16};
    const RECT to{300, 300, 364, 316};
    ASSERT_EQ(device->StretchRect(surface, &top, backBuffer, &to, D3DTEXF_POINT), D3D_OK);
    EXPECT_EQ(pixel(300, 300), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(320, 310), 0xFFFF0000u);
    EXPECT_EQ(pixel(320, 316), 0xFF000000u);
    const RECT half{400, 300, 432, 316};
    ASSERT_EQ(device->StretchRect(surface, nullptr, backBuffer, &half, D3DTEXF_LINEAR), D3D_OK);
    EXPECT_EQ(pixel(420, 303), 0xFFFF0000u);
    EXPECT_EQ(pixel(420, 313), 0xFF0000FFu);
    EXPECT_EQ(pixel(432, 313), 0xFF000000u);

    backBuffer->Release();
    surface->Release();
    target->Release();
}

TEST_F(PlacementTest, ReadBackRefusesMismatchedSurfaces) {
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &backBuffer), D3D_OK);
    IDirect3DSurface9* small = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &small, nullptr),
              D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(backBuffer, small), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetRenderTargetData(small, small), D3DERR_INVALIDCALL);
    small->Release();
    backBuffer->Release();
}
