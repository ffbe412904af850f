// A Direct3D device on an SDL window of its own, 1024 x 768, presenting at
// once: on a hidden window of SDL's offscreen driver (unless SDL_VIDEODRIVER
// names another) or on a shown window of the display's driver (an X server,
// where the frames are presented for real).
#pragma once

#include <SDL.h>
#include <d3d9.h>

namespace d3d9test {

class WindowedDevice {
public:
    enum class Window { Offscreen, Shown };

    // One back buffer of the given format; an automatic depth-stencil buffer
    // of the given format, or none for D3DFMT_UNKNOWN. On failure device() is
    // null and error() says why.
    WindowedDevice(const char* title, Window shown, D3DFORMAT backBuffer, D3DFORMAT depthStencil);
    ~WindowedDevice();
    WindowedDevice(const WindowedDevice&) = delete;
    WindowedDevice& operator=(const WindowedDevice&) = delete;

    IDirect3DDevice9* device() const { return device_; }
    const char* error() const { return device_ == nullptr ? error_ : nullptr; }

private:
    const char* error_ = "";
    bool video_ = false;
    SDL_Window* sdlWindow_ = nullptr;
    HWND window_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
};

}  // namespace d3d9test
