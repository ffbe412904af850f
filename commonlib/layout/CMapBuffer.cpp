#include "commonlib/layout/CMapBuffer.h"

#include "commonlib/layout/ReloadableMapBufferTexManager.h"
#include "commonlib/textures/TextureManager.h"

#include <windows.h>

#include <algorithm>

namespace QZCommonLib {

CAnimationBuffer::CAnimationBuffer(const std::string& name, bool loop, int frameCount)
    : name_(name), loop_(loop), frameCount_(std::max(0, frameCount)) {
    for (int i = 0; i < frameCount; ++i) frames_.push_back(std::make_unique<CFrm>());
}

void CAnimationBuffer::advanceTo(int frame) {
    if (frame < lastFrame()) {
        currentFrame_ = frame;
        return;
    }
    currentFrame_ = loop_ ? 0 : lastFrame();
    if (ended_) return;
    ended_ = true;
    endParameter_.name = name_;
    endParameter_.part = starter_;
    notify(endParameter_);
}

void CAnimationBuffer::setCurrentFrame(int frame) {
    currentFrame_ = frame;
    if (frame < lastFrame()) ended_ = false;
}

CMapBuffer::CMapBuffer(bool reloadable) : reloadable_(reloadable) {
    if (reloadable_) ReloadableMapBufferTexManager::getInstance()->registerBuffer(this);
}

CMapBuffer::~CMapBuffer() {
    if (reloadable_) {
        if (ReloadableMapBufferTexManager* manager = ReloadableMapBufferTexManager::existingInstance())
            manager->unregisterBuffer(this);
    }
    animations_.clear();
    releaseTexture();
}

bool CMapBuffer::loadTexture(const std::string& path, IDirect3DDevice9* device) {
    if (path.empty() || texture_ != nullptr) return false;
    IDirect3DTexture9* texture = TextureManager::getInstance()->get(texturePath_, device);
    if (texture == nullptr) {
        MessageBoxA(nullptr, path.c_str(), "Texture Load Error.", MB_OK);
        return false;
    }
    texture_ = texture;
    notify(UpdateMapTexture(texture_));
    return true;
}

void CMapBuffer::releaseTexture() {
    if (texture_ == nullptr) return;
    TextureManager::getInstance()->release(texturePath_);
    texture_ = nullptr;
    notify(UpdateMapTexture(nullptr));
}

}  // namespace QZCommonLib
