#include "win32_window.h"

namespace platform::win32 {

HWND wrapSdlWindow(SDL_Window* window) { return new HWND__{window}; }

void releaseWindowHandle(HWND window) { delete window; }

}  // namespace platform::win32
