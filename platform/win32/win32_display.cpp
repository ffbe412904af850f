// Display settings over SDL_GetDesktopDisplayMode and SDL_SetWindowFullscreen.
#include "win32_display.h"

#include "win32_window_local.h"

namespace {

// Does not start video itself. EnumDisplaySettingsA does so beforehand; ChangeDisplaySettingsA
// fails while video is not running, even when asked for no mode.
bool desktopMode(SDL_DisplayMode& mode) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

// The initialiser goes by position in DEVMODEA, where the depth comes before width and height,
// unlike in the parameter list.
void fill(DEVMODEA* out, DWORD width, DWORD height, DWORD bits, DWORD frequency) {
    *out = DEVMODEA{sizeof(DEVMODEA), DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY, bits, width,
                    height, frequency};
}

}  // namespace

BOOL EnumDisplaySettingsA(LPCSTR, DWORD modeIndex, DEVMODEA* mode) {
    SDL_DisplayMode desktop;
    // The desktop is asked for before any window exists.
    if (mode == nullptr || !platform::win32::startVideo() || !desktopMode(desktop)) return FALSE;
    const auto frequency = static_cast<DWORD>(desktop.refresh_rate);
    if (modeIndex == ENUM_CURRENT_SETTINGS) {
        // SDL gives 24 bits for formats such as XRGB8888 that occupy 32 per pixel; they are
        // reported as 32.
        fill(mode, static_cast<DWORD>(desktop.w), static_cast<DWORD>(desktop.h),
             SDL_BITSPERPIXEL(desktop.format) == 24 ? 32 : SDL_BITSPERPIXEL(desktop.format), frequency);
        return TRUE;
    }
    if (modeIndex != 0) return FALSE;
    fill(mode, platform::win32::kClientWidth, platform::win32::kClientHeight, 32, frequency);
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    SDL_DisplayMode desktop;
    if (!desktopMode(desktop)) return DISP_CHANGE_FAILED;
    bool fullScreen = false;
    if (mode != nullptr) {
        // Only the size is compared, so a saved desktop mode is accepted whatever depth it
        // carries.
        const bool isDesktop = mode->dmPelsWidth == static_cast<DWORD>(desktop.w) &&
                               mode->dmPelsHeight == static_cast<DWORD>(desktop.h);
        const bool isFullScreenMode = mode->dmPelsWidth == platform::win32::kClientWidth &&
                                      mode->dmPelsHeight == platform::win32::kClientHeight &&
                                      mode->dmBitsPerPel == 32;
        if (!isDesktop && !isFullScreenMode) return DISP_CHANGE_FAILED;
        // On a desktop that is itself 1024 x 768 both tests hold, and the windows stay windows.
        fullScreen = isFullScreenMode && !isDesktop;
    }
    for (platform::win32::Window* window : platform::win32::messageState().windows) {
        // Records without an SDL window or without a procedure are passed over.
        if (window->sdlWindow != nullptr && window->proc != nullptr) {
            SDL_SetWindowFullscreen(window->sdlWindow, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        }
    }
    return DISP_CHANGE_SUCCESSFUL;
}
