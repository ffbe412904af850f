// The view of the scene mirrored in the water plane y = 0, for the pass that
// draws the reflection texture. The mirrored view goes to the framework as
// well as the device, so that effect draws inside the pass (which take the
// framework's view-projection) see the same mirror; end puts the camera's
// own view back.
#pragma once

#include <d3dx9math.h>

namespace QZCommonLib {

class AbstractCamera;

class ReflectionView {
public:
    // The reflection in the plane through (-100, 0, 100), (100, 0, 100) and
    // (-100, 0, -100): the plane y = 0, normal up.
    static D3DXPLANE waterPlane();
    static D3DXMATRIX reflectionMatrix();

    // The camera's eye, target and up mirrored, as a left-handed look-at;
    // never degenerate, also for a camera looking straight down.
    static D3DXMATRIX mirroredView(const AbstractCamera& camera);

    // Keeps the framework's view and projection, sets the mirrored view with
    // the camera's projection, and clips everything under the water (clip
    // plane 0).
    void begin(const AbstractCamera& camera);
    // The kept view and projection again; clipping off.
    void end();

private:
    D3DXMATRIX savedView_;
    D3DXMATRIX savedProjection_;
    bool active_ = false;
};

}  // namespace QZCommonLib
