/*
 * Keeps a set of raw buffer pointers and drops or reloads their textures as a group, taking a
 * guard on the manager itself in every operation. The set owns nothing, so a buffer has to be
 * unregistered before it is destroyed.
 */
#include "commonlib/layout/ReloadableMapBufferTexManager.h"

#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/framework/FrameworkDevice.h"

namespace QZCommonLib {

void ReloadableMapBufferTexManager::registerBuffer(CMapBuffer* buffer) {
    Guard guard(*this);
    // A set holds a pointer once, so registering twice still needs only one unregisterBuffer.
    buffers_.insert(buffer);
}

void ReloadableMapBufferTexManager::unregisterBuffer(CMapBuffer* buffer) {
    Guard guard(*this);
    buffers_.erase(buffer);
}

void ReloadableMapBufferTexManager::releaseAll() {
    Guard guard(*this);
    for (CMapBuffer* buffer : buffers_) buffer->releaseTexture();
}

void ReloadableMapBufferTexManager::reloadAll() {
    Guard guard(*this);
    IDirect3DDevice9* device = frameworkDeviceOrNull();
    if (device == nullptr) return;  // no framework or no device yet: nothing to load onto
    for (CMapBuffer* buffer : buffers_)
        if (buffer->getTexture() == nullptr) buffer->loadTexture(buffer->getTexturePath(), device);
}

}  // namespace QZCommonLib
