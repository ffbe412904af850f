// The framework's device and back-buffer size for parts that may live before
// or after the framework: null and the fixed 1024 x 768 then.
#pragma once

#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <stdexcept>

namespace QZCommonLib {

inline IDirect3DDevice9* frameworkDeviceOrNull() {
    try {
        return AbstractDX9Wrapper::getDevice();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

inline int frameworkBackBufferWidth() {
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    return framework != nullptr && framework->getScreenWidth() > 0 ? framework->getScreenWidth() : 1024;
}

inline int frameworkBackBufferHeight() {
    const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    return framework != nullptr && framework->getScreenHeight() > 0 ? framework->getScreenHeight() : 768;
}

}  // namespace QZCommonLib
