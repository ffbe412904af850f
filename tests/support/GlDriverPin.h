// Keeps the video subsystem and the GL library loaded until the process ends.
// Mesa's driver allocates a few buffers it never frees; when the last window
// goes, SDL unloads the library and the driver with it, and the leak check at
// exit then sees frames of an unmapped module that no suppression can name.
// Pinned, the driver stays mapped and tests/lsan.supp matches it.
#pragma once

#include <SDL.h>

inline bool pinGlDriver() {
    static const bool pinned = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    return pinned;
}
