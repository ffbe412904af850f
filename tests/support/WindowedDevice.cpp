/*
 * Builds a chain from SDL's video subsystem through window, handle and Direct3D object to the
 * device, stopping at the first step that fails. Whatever exists by then stays in the members, and
 * the destructor takes it down in reverse.
 */
#include "tests/support/WindowedDevice.h"

#include "tests/support/WindowedPresent.h"

#include <win32_window.h>

#include <cstdlib>

namespace d3d9test {

WindowedDevice::WindowedDevice(const char* title, Window shown, D3DFORMAT backBuffer, D3DFORMAT depthStencil) {
    // Set before SDL_InitSubSystem, which chooses the driver; the final 0 keeps a value already in
    // the environment.
    if (shown == Window::Offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    video_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!video_) {
        error_ = SDL_GetError();
        return;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | (shown == Window::Offscreen ? SDL_WINDOW_HIDDEN : 0);
    sdlWindow_ = SDL_CreateWindow(title, 0, 0, 1024, 768, flags);
    if (sdlWindow_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    window_ = platform::win32::wrapSdlWindow(sdlWindow_);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    if (d3d_ == nullptr) {
        error_ = "Direct3DCreate9 failed";
        return;
    }
    D3DPRESENT_PARAMETERS params = windowedPresent(window_, backBuffer, depthStencil);
    if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &params,
                                  &device_))) {
        device_ = nullptr;
        error_ = SDL_GetError();
    }
}

// Each step has its own guard because construction may have stopped anywhere; the device goes
// before the window it presents to.
WindowedDevice::~WindowedDevice() {
    if (device_ != nullptr) device_->Release();
    if (d3d_ != nullptr) d3d_->Release();
    if (window_ != nullptr) platform::win32::releaseWindowHandle(window_);
    if (sdlWindow_ != nullptr) SDL_DestroyWindow(sdlWindow_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace d3d9test
