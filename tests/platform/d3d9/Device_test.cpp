// The device itself: creation on a window, clears, read-back, presentation
// with letterboxing, reset and the forced loss, the format answers.
#include "tests/support/DeviceFixture.h"

#include <dxerr.h>

#include <epoxy/gl.h>

#include <cstring>

using namespace d3d9test;

using DeviceTest = DeviceFixture;

TEST_F(DeviceTest, BackBufferIsTheFixedLogicalSizeWhateverIsAsked) {
    EXPECT_EQ(params.BackBufferWidth, 1024u);
    EXPECT_EQ(params.BackBufferHeight, 768u);
    D3DVIEWPORT9 viewport;
    ASSERT_EQ(device->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 1024u);
    EXPECT_EQ(viewport.Height, 768u);

    // Reset gets its own copy because it writes the size really used back into the structure: 640
    // x 400 goes in, 1024 x 768 comes out.
    D3DPRESENT_PARAMETERS resized = params;
    resized.BackBufferWidth = 640;
    resized.BackBufferHeight = 400;
    ASSERT_EQ(device->Reset(&resized), D3D_OK);
    EXPECT_EQ(resized.BackBufferWidth, 1024u);
    EXPECT_EQ(resized.BackBufferHeight, 768u);
}

TEST_F(DeviceTest, ClearFillsTheViewportOnlyAndReadsBackAsArgb) {
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF102030, 1.f, 0),
              D3D_OK);
    // The viewport covers x 100 to 119 and y 50 to 59. The checks take its first and last pixel,
    // then the neighbours just above (y 49) and just right (x 120), so an edge off by one shows.
    const D3DVIEWPORT9 corner{100, 50, 20, 10, 0.f, 1.f};
    ASSERT_EQ(device->SetViewport(&corner), D3D_OK);
    // Four different channel values, alpha included, make a swapped channel order or a dropped
    // alpha visible in the read-back.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80FF8040, 1.f, 0), D3D_OK);
    UINT width = 0;
    const std::vector<D3DCOLOR> pixels = readTarget(&width);
    EXPECT_EQ(pixels[50 * width + 100], 0x80FF8040u);
    EXPECT_EQ(pixels[59 * width + 119], 0x80FF8040u);
    EXPECT_EQ(pixels[49 * width + 100], 0xFF102030u);
    EXPECT_EQ(pixels[50 * width + 120], 0xFF102030u);
    EXPECT_EQ(pixels[0], 0xFF102030u);
}

TEST_F(DeviceTest, ClearWithRectanglesAndScissor) {
    // This clear runs before the scissor test is enabled, so it blackens the whole target.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    const D3DRECT rects[2] = {{0, 0, 10, 10}, {20, 20, 40, 40}};
    // The scissor starts at x = 30: the first rectangle is cut away entirely and the second
    // shrinks from x 20-39 to x 30-39. That is why (25, 25) stays black and (35, 35) turns white,
    // while (45, 45) lies in neither rectangle.
    const RECT scissor{30, 0, 1024, 768};
    device->SetScissorRect(&scissor);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, TRUE);
    ASSERT_EQ(device->Clear(2, rects, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.f, 0), D3D_OK);
    EXPECT_EQ(pixel(5, 5), 0xFF000000u);    // outside the scissor rectangle
    EXPECT_EQ(pixel(25, 25), 0xFF000000u);  // likewise
    EXPECT_EQ(pixel(35, 35), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(45, 45), 0xFF000000u);
}

TEST_F(DeviceTest, ClearOfDepthWithoutADepthSurfaceIsRefused) {
    ASSERT_EQ(device->SetDepthStencilSurface(nullptr), D3D_OK);
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.f, 0), D3DERR_INVALIDCALL);
    // Having no depth surface is a valid state in itself; a clear that asks for colour alone still
    // succeeds.
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.f, 0), D3D_OK);
}

TEST_F(DeviceTest, PresentLetterboxesIntoTheWindowAndKeepsTheFrontBuffer) {
    // The window is wider than the 1024 x 768 image but just as high, so the image keeps its scale
    // and leaves (1280 - 1024) / 2 = 128 pixels of bar on each side. The sample at x = 10 falls in
    // the left one.
    SDL_SetWindowSize(sdlWindow, 1280, 768);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1.f, 0);
    // One green row on a red image marks the top, so an image shown upside down would be caught in
    // the window and in the front buffer.
    const D3DRECT top{0, 0, 1024, 1};
    device->Clear(1, &top, D3DCLEAR_TARGET, 0xFF00FF00, 1.f, 0);
    ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdlWindow, &width, &height);
    // The sample positions rest on drawable pixels, which can differ from window units on a
    // high-density display, so the width is checked first.
    ASSERT_EQ(width, 1280);
    // The window's pixels: black bars left and right, the image in between,
    // its top row at the window's top.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    uint8_t bar[4], inside[4], topRow[4];
    glReadPixels(10, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bar);
    glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
    // OpenGL counts rows from the bottom, so height - 1 is the window's top row.
    glReadPixels(width / 2, height - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, topRow);
    EXPECT_EQ(bar[0] + bar[1] + bar[2], 0);
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[1], 0);
    EXPECT_EQ(topRow[1], 255);

    IDirect3DSurface9* front = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(1024, 768, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &front, nullptr),
              D3D_OK);
    ASSERT_EQ(device->GetFrontBufferData(0, front), D3D_OK);
    D3DLOCKED_RECT locked;
    front->LockRect(&locked, nullptr, 0);
    // Direct3D rows run from the top, so index 0 is in the green row. Index 1024 * 400 + 500 is x
    // 500, y 400, which takes the rows to be packed without padding.
    const auto* rows = static_cast<const D3DCOLOR*>(locked.pBits);
    EXPECT_EQ(rows[0], 0xFF00FF00u);
    EXPECT_EQ(rows[1024 * 400 + 500], 0xFFFF0000u);
    front->UnlockRect();
    front->Release();
}

// Each Present swaps the back and front textures: every frame, before and
// after a Reset that makes both anew (another format) or keeps them, draws
// into the texture then behind the back buffer and shows in the window and
// the front buffer.
TEST_F(DeviceTest, EveryFramePresentedShowsAcrossSwapsAndResets) {
    // The scratch pool lets this one surface live through the Resets below; Direct3D refuses a
    // Reset while default-pool resources are still held.
    IDirect3DSurface9* front = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(1024, 768, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &front, nullptr),
              D3D_OK);
    D3DPRESENT_PARAMETERS opaque = params;
    opaque.BackBufferFormat = D3DFMT_X8R8G8B8;
    opaque.AutoDepthStencilFormat = D3DFMT_D16;
    // Null means no Reset before that frame. Frame 2 changes to the opaque format, frame 4 asks
    // for the same one again and frame 6 returns to the fixture's. A frame without Reset follows
    // each of them, so both textures of the swapped pair are drawn after every Reset.
    D3DPRESENT_PARAMETERS* resets[] = {nullptr, nullptr, &opaque, nullptr, &opaque, nullptr, &params, nullptr};
    // No colour repeats, so a stale texture from an earlier frame cannot pass for the current one.
    const D3DCOLOR colors[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,
                               0xFFFFFFFF, 0xFF808080};
    for (size_t frame = 0; frame < std::size(colors); ++frame) {
        SCOPED_TRACE(frame);
        if (resets[frame] != nullptr) {
            ASSERT_EQ(device->Reset(resets[frame]), D3D_OK);
        }
        ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colors[frame], 1.f, 0), D3D_OK);
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        uint8_t shown[4];
        glReadPixels(512, 384, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, shown);
        // The window's alpha is left out by forcing 0xFF. The front buffer check below does
        // compare alpha, so it must read as opaque with the X8 format too.
        EXPECT_EQ(D3DCOLOR_ARGB(0xFF, shown[0], shown[1], shown[2]), colors[frame]);
        ASSERT_EQ(device->GetFrontBufferData(0, front), D3D_OK);
        D3DLOCKED_RECT locked;
        front->LockRect(&locked, nullptr, 0);
        EXPECT_EQ(static_cast<const D3DCOLOR*>(locked.pBits)[1024 * 400 + 500], colors[frame]);
        front->UnlockRect();
    }
    front->Release();
}

// Three states are moved off their defaults first, so reading the defaults back proves that Reset
// restored them. D3DRS_ZENABLE is not touched here; Direct3D's default for it is D3DZB_TRUE when
// an automatic depth surface is requested.
TEST_F(DeviceTest, ResetRestoresDefaultStates) {
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    DWORD value = 0;
    device->GetRenderState(D3DRS_LIGHTING, &value);
    EXPECT_EQ(value, static_cast<DWORD>(TRUE));
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DCULL_CCW));
    device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DZB_TRUE));
    device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
}

TEST_F(DeviceTest, ForcedLossRunsTheCallersLossAndResetPath) {
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    platform::d3d9::forceDeviceLoss(device);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // Asking for the cooperative level does not bring the device back: Present keeps reporting the
    // loss until Reset succeeds.
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST_F(DeviceTest, ScenesPairAndEndSceneFailsWithoutBegin) {
    EXPECT_EQ(device->EndScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    // The refused second BeginScene leaves the first scene open, so a single EndScene still closes
    // it.
    EXPECT_EQ(device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->EndScene(), D3D_OK);
}

TEST_F(DeviceTest, FormatAnswersFollowWhatTheFrameworkAsks) {
    D3DDISPLAYMODE desktop;
    ASSERT_EQ(d3d->GetAdapterDisplayMode(0, &desktop), D3D_OK);
    EXPECT_EQ(desktop.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, desktop.Format, D3DFMT_A8R8G8B8, TRUE), D3D_OK);
    // A display format has no alpha channel, so A8R8G8B8 is refused as the adapter format although
    // it is accepted above as a back buffer on an X8R8G8B8 desktop.
    EXPECT_NE(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, FALSE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                                     D3DFMT_D24S8), D3D_OK);
    EXPECT_EQ(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, desktop.Format, D3DFMT_A8R8G8B8, D3DFMT_D24S8), D3D_OK);
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_R32F, D3DFMT_R16F})
        EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                         format), D3D_OK) << format;
    // DXT5 can be sampled but not rendered to; the same query without the render-target usage
    // succeeds below.
    EXPECT_NE(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, desktop.Format, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE,
                                     D3DFMT_DXT5), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT5), D3D_OK);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, TRUE, D3DMULTISAMPLE_NONMASKABLE,
                                              nullptr), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(d3d->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, TRUE, D3DMULTISAMPLE_NONE,
                                              nullptr), D3D_OK);
    // Mode index 0 exists just when the count is above zero, so the count is asserted before the
    // mode is read.
    ASSERT_GT(d3d->GetAdapterModeCount(0, D3DFMT_X8R8G8B8), 0u);
    D3DDISPLAYMODE mode;
    EXPECT_EQ(d3d->EnumAdapterModes(0, D3DFMT_X8R8G8B8, 0, &mode), D3D_OK);
    EXPECT_GT(mode.Width, 0u);

    D3DCAPS9 caps;
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_GE(caps.MaxPrimitiveCount, 0xFFFFu);
    // The version macros put the major number above the minor one under a fixed prefix, so a plain
    // >= orders shader versions correctly.
    EXPECT_GE(caps.VertexShaderVersion, D3DVS_VERSION(2, 0));
    EXPECT_GE(caps.PixelShaderVersion, D3DPS_VERSION(3, 0));
    EXPECT_NE(caps.FVFCaps & D3DFVFCAPS_PSIZE, 0u);
}

// Names must match exactly, while a description need only be longer than 10 characters, which
// leaves its wording free. A code outside the table gives "Unknown" rather than a null pointer.
TEST(DxErr, NamesAndDescribesTheLayersCodes) {
    EXPECT_STREQ(DXGetErrorStringA(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
    EXPECT_STREQ(DXGetErrorStringA(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
    EXPECT_STREQ(DXGetErrorStringA(E_FAIL), "E_FAIL");
    EXPECT_GT(std::strlen(DXGetErrorDescriptionA(D3DERR_NOTAVAILABLE)), 10u);
    EXPECT_STREQ(DXGetErrorStringA(static_cast<HRESULT>(0x12345678)), "Unknown");
}
