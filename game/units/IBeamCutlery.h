// A glowing blade of a melee weapon, a beam or a heated edge: geometry made
// anew each frame in a default-pool buffer and drawn additively in the unit's
// translucent pass, inside the weapon grip's matrix. Its buffers go with the
// device and come back after a reset (the device-client pair).
#pragma once

#include "commonlib/framework/IUnManagedDeviceClient.h"

class IBeamCutlery : public QZCommonLib::IUnManagedDeviceClient {
public:
    ~IBeamCutlery() override = default;

    // Main thread: draws with the framework's current world matrix; update
    // runs first.
    virtual void draw() = 0;
    // Rebuilds the vertices.
    virtual void update() = 0;
};
