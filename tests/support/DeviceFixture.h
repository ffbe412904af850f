// A device on a hidden SDL window (the offscreen driver in the tests), with
// read-back of the current render target and small drawing helpers.
#pragma once

#include <d3d9.h>
#include <d3d9_layer.h>

#include "tests/support/GlDriverPin.h"
#include "tests/support/WindowedPresent.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace d3d9test {

// Pre-transformed vertex with a colour and one texture coordinate set.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct ColorVertex {
    float x, y, z;
    D3DCOLOR color;
};
constexpr DWORD kColorFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

inline int channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// A colour as the formulas of the tests compute it: r, g, b, a in 0..1.
using Color = std::array<double, 4>;

inline Color unpack(D3DCOLOR c) {
    return {channel(c, 16) / 255.0, channel(c, 8) / 255.0, channel(c, 0) / 255.0, channel(c, 24) / 255.0};
}

// Clamped to 0..1 and rounded to bytes, as the target stores it.
inline D3DCOLOR pack(const Color& c) {
    auto byte = [](double v) { return static_cast<DWORD>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return D3DCOLOR_ARGB(byte(c[3]), byte(c[0]), byte(c[1]), byte(c[2]));
}

// A render target read back, ARGB per pixel, rows top first.
inline std::vector<D3DCOLOR> readSurface(IDirect3DDevice9* device, IDirect3DSurface9* target, UINT* width = nullptr,
                                         UINT* height = nullptr) {
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    EXPECT_EQ(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                  nullptr), D3D_OK);
    EXPECT_EQ(device->GetRenderTargetData(target, copy), D3D_OK);
    D3DLOCKED_RECT locked;
    copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    std::vector<D3DCOLOR> pixels(static_cast<size_t>(desc.Width) * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * desc.Width],
                    static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                    desc.Width * 4);
    }
    copy->UnlockRect();
    copy->Release();
    if (width != nullptr) *width = desc.Width;
    if (height != nullptr) *height = desc.Height;
    return pixels;
}

// The device's current render target read back, ARGB per pixel, rows top
// first.
inline std::vector<D3DCOLOR> readTarget(IDirect3DDevice9* device, UINT* width = nullptr, UINT* height = nullptr) {
    IDirect3DSurface9* target = nullptr;
    EXPECT_EQ(device->GetRenderTarget(0, &target), D3D_OK);
    std::vector<D3DCOLOR> pixels = readSurface(device, target, width, height);
    target->Release();
    return pixels;
}

// A managed texture filled with one ARGB colour per texel from a function.
template <class Fill>
IDirect3DTexture9* makeTexture(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format, Fill fill) {
    IDirect3DTexture9* texture = nullptr;
    EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<D3DCOLOR*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
        for (UINT x = 0; x < width; ++x) row[x] = fill(x, y);
    }
    texture->UnlockRect(0);
    return texture;
}

// One pixel of the device's current render target.
inline D3DCOLOR pixelAt(IDirect3DDevice9* device, int x, int y) {
    UINT width = 0;
    const std::vector<D3DCOLOR> pixels = readTarget(device, &width);
    return pixels[static_cast<size_t>(y) * width + x];
}

// A pre-transformed rectangle from (x0, y0) to (x1, y1) as a triangle strip.
inline void drawScreenRect(IDirect3DDevice9* device, float x0, float y0, float x1, float y1, D3DCOLOR color,
                           float z = 0.5f, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const ScreenVertex quad[4] = {{x0, y0, z, 1, color, u0, v0},
                                  {x1, y0, z, 1, color, u1, v0},
                                  {x0, y1, z, 1, color, u0, v1},
                                  {x1, y1, z, 1, color, u1, v1}};
    ASSERT_EQ(device->SetFVF(kScreenFvf), D3D_OK);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
}

class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pinGlDriver()) << SDL_GetError();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        sdlWindow = SDL_CreateWindow("test", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
        window = platform::win32::wrapSdlWindow(sdlWindow);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(d3d, nullptr);
        params = windowedPresent(window, D3DFMT_A8R8G8B8, D3DFMT_D24S8);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                        D3DCREATE_MULTITHREADED, &params, &device), D3D_OK);
    }

    void TearDown() override {
        if (device != nullptr) device->Release();
        if (d3d != nullptr) d3d->Release();
        if (window != nullptr) platform::win32::releaseWindowHandle(window);
        if (sdlWindow != nullptr) SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The current render target read back, ARGB per pixel, rows top first.
    std::vector<D3DCOLOR> readTarget(UINT* width = nullptr, UINT* height = nullptr) {
        return d3d9test::readTarget(device, width, height);
    }

    D3DCOLOR pixel(int x, int y) { return pixelAt(device, x, y); }

    void drawScreenRect(float x0, float y0, float x1, float y1, D3DCOLOR color, float z = 0.5f, float u0 = 0,
                        float v0 = 0, float u1 = 1, float v1 = 1) {
        d3d9test::drawScreenRect(device, x0, y0, x1, y1, color, z, u0, v0, u1, v1);
    }

    // A managed texture filled with one ARGB colour per texel from a function.
    template <class Fill>
    IDirect3DTexture9* makeTexture(UINT width, UINT height, D3DFORMAT format, Fill fill) {
        return d3d9test::makeTexture(device, width, height, format, fill);
    }

    SDL_Window* sdlWindow = nullptr;
    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    D3DPRESENT_PARAMETERS params{};
};

// The device drawing texels as they are, without a depth test, onto a black
// target.
class TexelDrawFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    }
};

// Expects a colour within a tolerance per channel (rounding of the rasteriser).
inline ::testing::AssertionResult near(D3DCOLOR actual, D3DCOLOR expected, int tolerance = 2) {
    for (int shift : {0, 8, 16, 24}) {
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance) {
            char text[64];
            std::snprintf(text, sizeof(text), "got %08X, expected %08X", actual, expected);
            return ::testing::AssertionFailure() << text;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace d3d9test
