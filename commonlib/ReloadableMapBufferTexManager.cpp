/*
 * Keeps a collection of map buffers so that their textures can be released and loaded again
 * together. Each method holds the manager's lock for its whole run, including the calls into the
 * buffers.
 */
#include "commonlib/ReloadableMapBufferTexManager.h"

#include "commonlib/AbstractDX9Wrapper.h"
#include "commonlib/CMapBuffer.h"

#include <stdexcept>

namespace QZCommonLib {

void ReloadableMapBufferTexManager::registerBuffer(CMapBuffer* buffer) {
    Guard guard(*this);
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
    IDirect3DDevice9* device;
    try {
        device = AbstractDX9Wrapper::getDevice();
    } catch (const std::runtime_error&) {
        return;  // no framework or no device yet: nothing to load onto
    }
    // Buffers that still hold a texture are skipped, so only released or never loaded ones load
    // from their own path.
    for (CMapBuffer* buffer : buffers_)
        if (buffer->getTexture() == nullptr) buffer->loadTexture(buffer->getTexturePath(), device);
}

}  // namespace QZCommonLib
