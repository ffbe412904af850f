// What a camera needs of the framework: somewhere to hand its matrices when it
// is applied, and the size of the screen that mouse positions are given in.
// The framework registers itself as the process-wide host when it is created
// and unregisters when it goes; everything here runs on the main thread.
#pragma once

#include <d3dx9math.h>

namespace QZCommonLib {

class ICameraHost {
public:
    virtual ~ICameraHost() = default;

    // Keeps copies of view, projection and view x projection for the draw
    // passes, and sets view and projection as the device's transforms unless
    // an effect hook is installed (the hook's pass then uses the copies).
    virtual void setViewProjection(const D3DXMATRIX& view, const D3DXMATRIX& projection) = 0;

    // Back-buffer size in pixels: screen positions run from (0, 0) at the top
    // left to (width, height) at the bottom right.
    virtual int getScreenWidth() const = 0;
    virtual int getScreenHeight() const = 0;

    // The registered host, or null before the framework exists and after it
    // is gone.
    static ICameraHost* current();
    // Registers host (null unregisters).
    static void setCurrent(ICameraHost* host);
};

}  // namespace QZCommonLib
