// Texture formats as Direct3D samples them: the byte layout of each format
// the layer holds, absent channels read as 1 (and A8 as black with alpha),
// DXT blocks as they stand; and the full-screen switch of Reset.
#include "tests/support/DeviceFixture.h"

#include <cstring>
#include <vector>

using namespace d3d9test;

namespace {

struct FormatCase {
    const char* name;
    D3DFORMAT format;
    std::vector<uint8_t> bytes;  // one texel, or one 4 x 4 block
    D3DCOLOR expected;
};

const FormatCase kFormats[] = {
    {"A8R8G8B8", D3DFMT_A8R8G8B8, {0x30, 0x60, 0x90, 0x80}, 0x80906030},
    {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x30, 0x60, 0x90, 0x00}, 0xFF906030},
    {"R5G6B5", D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF00FF},  // red and blue full, green none
    {"X1R5G5B5", D3DFMT_X1R5G5B5, {0xE0, 0x03}, 0xFF00FF00},  // green full, the top bit ignored
    {"A1R5G5B5", D3DFMT_A1R5G5B5, {0x1F, 0x00}, 0x000000FF},  // blue, transparent
    {"A4R4G4B4", D3DFMT_A4R4G4B4, {0x0F, 0xF0}, 0xFF0000FF},
    {"A8", D3DFMT_A8, {0x80}, 0x80000000},
    {"L8", D3DFMT_L8, {0x40}, 0xFF404040},
    {"R32F", D3DFMT_R32F, {0x00, 0x00, 0x00, 0x3F}, 0xFF80FFFF},  // 0.5, then G and B read 1
    {"R16F", D3DFMT_R16F, {0x00, 0x38}, 0xFF80FFFF},              // 0.5 as a half float
    // colour 0 red (0xF800), colour 1 blue, every index 0
    {"DXT1", D3DFMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0xFFFF0000},
    // explicit alpha 0x8 (0x88) for every texel, then a DXT1 colour block
    {"DXT3", D3DFMT_DXT3, {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0},
     0x88FF0000},
    // alpha 0 = 0x40 chosen by index 0 everywhere, then the colour block
    {"DXT5", D3DFMT_DXT5, {0x40, 0x20, 0, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0x40FF0000},
};

}  // namespace

using FormatTest = DeviceFixture;

TEST_F(FormatTest, EachFormatSamplesAsDirect3DReadsIt) {
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    for (const FormatCase& c : kFormats) {
        SCOPED_TRACE(c.name);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(device->CreateTexture(4, 4, 1, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        const bool block = c.bytes.size() >= 8 && (c.format == D3DFMT_DXT1 || c.format == D3DFMT_DXT3 ||
                                                    c.format == D3DFMT_DXT5);
        for (UINT y = 0; y < (block ? 1u : 4u); ++y)
            for (UINT x = 0; x < (block ? 1u : 4u); ++x)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch + x * c.bytes.size(),
                            c.bytes.data(), c.bytes.size());
        texture->UnlockRect(0);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.f, 0);
        device->SetTexture(0, texture);
        drawScreenRect(0, 0, 8, 8, 0xFFFFFFFF);
        texture->Release();
        EXPECT_TRUE(near(pixel(4, 4), c.expected));
    }
}

TEST_F(FormatTest, LockedRectanglesAddressTheirTexels) {
    // A lock of the rectangle (2, 1)-(3, 2) writes the texel at (2, 1) only.
    IDirect3DTexture9* texture = makeTexture(4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return 0xFF000000u; });
    D3DLOCKED_RECT locked;
    const RECT one{2, 1, 3, 2};
    ASSERT_EQ(texture->LockRect(0, &locked, &one, 0), D3D_OK);
    *static_cast<D3DCOLOR*>(locked.pBits) = 0xFFFFFFFF;
    texture->UnlockRect(0);
    const RECT outside{2, 1, 5, 2};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTexture(0, texture);
    drawScreenRect(-0.5f, -0.5f, 3.5f, 3.5f, 0xFFFFFFFF);
    texture->Release();
    EXPECT_EQ(pixel(2, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(pixel(2, 2), 0xFF000000u);
}

TEST_F(FormatTest, ResetSwitchesToDesktopFullScreenAndBack) {
    D3DPRESENT_PARAMETERS full = params;
    full.Windowed = FALSE;
    full.BackBufferFormat = D3DFMT_X8R8G8B8;
    ASSERT_EQ(device->Reset(&full), D3D_OK);
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN, 0u);

    // A refused Reset leaves the device drawing into its old back buffer.
    D3DPRESENT_PARAMETERS bad = params;
    bad.AutoDepthStencilFormat = D3DFMT_A8R8G8B8;
    EXPECT_EQ(device->Reset(&bad), D3DERR_INVALIDCALL);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 1.f, 0), D3D_OK);
    EXPECT_EQ(pixel(0, 0), 0xFF123456u);
}

TEST_F(FormatTest, MipLevelsFollowTheDrawnSizeAndTheLargestLevelAllowed) {
    // Level 0 red (4 x 4), level 1 green (2 x 2), level 2 blue (1 x 1).
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    const D3DCOLOR colors[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (UINT level = 0; level < 3; ++level) {
        D3DSURFACE_DESC desc;
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        EXPECT_EQ(desc.Width, 4u >> level);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < desc.Height; ++y)
            for (UINT x = 0; x < desc.Width; ++x)
                reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = colors[level];
        texture->UnlockRect(level);
    }
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTexture(0, texture);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    drawScreenRect(0, 0, 4, 4, 0xFFFFFFFF);  // texel for pixel: level 0
    drawScreenRect(10, 0, 12, 2, 0xFFFFFFFF);  // half size: level 1
    drawScreenRect(20, 0, 21, 1, 0xFFFFFFFF);  // quarter: level 2
    EXPECT_EQ(pixel(1, 1), colors[0]);
    EXPECT_EQ(pixel(10, 0), colors[1]);
    EXPECT_EQ(pixel(20, 0), colors[2]);
    // The largest level allowed is 1: the full-size draw shows level 1.
    device->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, 1);
    drawScreenRect(0, 0, 4, 4, 0xFFFFFFFF);
    EXPECT_EQ(pixel(1, 1), colors[1]);
    // Without a mip filter only level 0 is read.
    device->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, 0);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    drawScreenRect(20, 0, 21, 1, 0xFFFFFFFF);
    EXPECT_EQ(pixel(20, 0), colors[0]);
    // A level written again after the texture was drawn goes up at the next
    // draw.
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 2; ++y)
        for (UINT x = 0; x < 2; ++x)
            reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch)[x] = 0xFFFFFFFF;
    texture->UnlockRect(1);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    drawScreenRect(10, 0, 12, 2, 0xFFFFFFFF);
    EXPECT_EQ(pixel(10, 0), 0xFFFFFFFFu);
    texture->Release();
}
