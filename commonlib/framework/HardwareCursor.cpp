#include "commonlib/framework/HardwareCursor.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/textures/TextureManager.h"

namespace QZCommonLib {

HardwareCursor::HardwareCursor(const char* path, int hotSpotX, int hotSpotY)
    : textureName_(path), hotSpotX_(hotSpotX), hotSpotY_(hotSpotY) {}

HardwareCursor::~HardwareCursor() {
    if (texture_ != nullptr) TextureManager::getInstance()->release(textureName_);
}

HRESULT HardwareCursor::apply() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (texture_ == nullptr) {
        texture_ = TextureManager::getInstance()->get(textureName_, device);
        if (texture_ == nullptr) return 0;
    }
    IDirect3DSurface9* surface = nullptr;
    HRESULT result = texture_->GetSurfaceLevel(0, &surface);
    if (FAILED(result)) return result;
    result = device->SetCursorProperties(static_cast<UINT>(hotSpotX_), static_cast<UINT>(hotSpotY_), surface);
    surface->Release();
    return result;
}

}  // namespace QZCommonLib
