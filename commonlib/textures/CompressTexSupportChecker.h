// Whether the device takes DXT5 textures, asked once after the device exists.
#pragma once

#include "commonlib/base/ISingleton.h"

#include <d3d9.h>

#include <atomic>

namespace QZCommonLib {

class CompressTexSupportChecker : public ISingleton<CompressTexSupportChecker>, public IAutoTermination {
public:
    static CompressTexSupportChecker* getInstance() { return lazyInstance(); }

    // Asks the device's Direct3D object for DXT5 textures (adapter 0, hardware
    // device, X8R8G8B8 display, no usage); nothing without a device.
    void check(IDirect3DDevice9* device);
    // False until a check succeeded.
    bool isSupported() const { return supported_.load(std::memory_order_relaxed); }

private:
    friend class ISingleton<CompressTexSupportChecker>;
    CompressTexSupportChecker() = default;

    std::atomic<bool> supported_{false};
};

}  // namespace QZCommonLib
