// Display settings (user32 EnumDisplaySettingsA, ChangeDisplaySettingsA). The
// display mode is never switched: a mode of 1024 x 768 in 32 bits makes every
// top-level window desktop full screen (SDL_SetWindowFullscreen), with the
// logical back buffer letterboxed into it, and setting no mode (or the saved
// desktop mode) makes them windows again.
#pragma once

#include "win32_types.h"

#define ENUM_CURRENT_SETTINGS (static_cast<DWORD>(-1))
#define DM_BITSPERPEL 0x00040000u
#define DM_PELSWIDTH 0x00080000u
#define DM_PELSHEIGHT 0x00100000u
#define DM_DISPLAYFREQUENCY 0x00400000u
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_FAILED (-1)

// The fields the program reads and sets.
struct DEVMODEA {
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

// ENUM_CURRENT_SETTINGS: the desktop mode of the primary display. Index 0: the
// one mode offered for full screen, 1024 x 768 in 32 bits at the desktop's
// refresh rate; FALSE past it. Starts SDL video when it does not run yet.
BOOL EnumDisplaySettingsA(LPCSTR device, DWORD modeIndex, DEVMODEA* mode);
// As described at the top; a mode of any other size or depth fails.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
