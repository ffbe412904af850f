// The window behind an HWND: one SDL window. The framework's window procedure
// and messages live on top of this record; the device layer reads the SDL
// window from it to make its GL context.
#pragma once

#include "win32_types.h"

struct SDL_Window;

struct HWND__ {
    SDL_Window* sdlWindow;  // not owned
};

namespace platform::win32 {

// Wraps an SDL window (made by the caller, who keeps owning it) in a window
// handle. Free the handle with releaseWindowHandle before destroying the window.
HWND wrapSdlWindow(SDL_Window* window);
void releaseWindowHandle(HWND window);

}  // namespace platform::win32
