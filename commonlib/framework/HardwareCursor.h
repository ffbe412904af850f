// A mouse cursor drawn by the device: an image file (through the texture
// manager) with its hot spot. The framework applies the current cursor, and
// applies it again after every device reset.
#pragma once

#include <windows.h>

#include <string>

struct IDirect3DTexture9;

namespace QZCommonLib {

class HardwareCursor {
public:
    // Keeps the path as the texture's name; nothing is loaded yet.
    HardwareCursor(const char* path, int hotSpotX, int hotSpotY);
    // Gives the texture back to the texture manager when it was taken.
    ~HardwareCursor();
    HardwareCursor(const HardwareCursor&) = delete;
    HardwareCursor& operator=(const HardwareCursor&) = delete;

    // Takes the texture from the texture manager on first use (0, doing
    // nothing, when it cannot be loaded) and hands its top level to the
    // framework device's SetCursorProperties with the hot spot.
    HRESULT apply();

private:
    IDirect3DTexture9* texture_ = nullptr;
    std::string textureName_;
    int hotSpotX_, hotSpotY_;
};

}  // namespace QZCommonLib
