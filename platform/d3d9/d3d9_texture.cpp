// Textures: glGenTextures, glBindTexture, glTexImage2D, glCompressedTexImage2D,
// glTexSubImage2D, glCompressedTexSubImage2D, glTexParameteri, glPixelStorei.
#include "d3d9_texture.h"

#include "d3d9_device.h"
#include "d3d9_surface.h"

#include <algorithm>

namespace platform::d3d9 {

// No GL call is made here: the levels get their sizes and memory, and the GL texture comes with
// the first glTexture call on the GL thread. A texture can therefore be created and filled before
// GL knows of it.
Texture::Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, const FormatInfo& format,
                 D3DPOOL pool)
    : DeviceResource(device, Holder::Application), usage_(usage), format_(format), pool_(pool) {
    if (levels == 0) {
        // One level for each halving of the longer side until it reaches 0: 256 x 64 counts 256,
        // 128 and so on down to 1, which gives 9 levels. The shorter side stays at 1 once it gets
        // there.
        for (UINT side = std::max(width, height); side > 0; side >>= 1) ++levels;
    }
    for (UINT level = 0; level < levels; ++level) {
        Level entry{std::max(1u, width >> level), std::max(1u, height >> level), {}};
        if (!isRenderTarget()) entry.bytes.resize(formatLevelSize(format_, entry.width, entry.height));
        byteSize_ += entry.bytes.size();
        levels_.push_back(std::move(entry));
    }
    // A second pass, so that every level already has its size when its surface is built.
    for (UINT level = 0; level < levels; ++level) surfaces_.push_back(new Surface(this, level));
}

Texture::~Texture() {
    for (Surface* surface : surfaces_) delete surface;
    // The GL name goes to the device to be disposed of; no GL call is made here. A texture that
    // was never drawn has no name to hand over.
    if (name_ != 0) device_->retire(Device::GlObject::Texture, name_);
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (level >= levels_.size() || desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = {format_.format, D3DRTYPE_SURFACE, usage_, pool_, D3DMULTISAMPLE_NONE, 0,
             levels_[level].width, levels_[level].height};
    return D3D_OK;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
    if (level >= levels_.size() || surface == nullptr) return D3DERR_INVALIDCALL;
    *surface = surfaces_[level];
    // The reference is taken on the texture, since its level surfaces have no lifetime of their
    // own. Whoever gets the surface keeps the whole texture alive with it.
    AddRef();
    return D3D_OK;
}

// Gives out a pointer straight into the level's memory, which stays valid after the mutex is let
// go because the vectors are never resized after construction. The locked flag, not the mutex,
// keeps glTexture from reading the level until UnlockRect.
HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (level >= levels_.size() || locked == nullptr || isRenderTarget()) return D3DERR_INVALIDCALL;
    std::lock_guard<std::mutex> hold(mutex_);
    Level& entry = levels_[level];
    if (entry.locked) return D3DERR_INVALIDCALL;
    const UINT pitch = formatPitch(format_, entry.width);
    size_t offset = 0;
    if (rect != nullptr) {
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(entry.width) ||
            rect->bottom > static_cast<LONG>(entry.height) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // Compressed formats are addressed in 4 x 4 blocks, with format_.bytes counting one block.
        // With 8 bytes a block and a pitch of 128, a rectangle at left 8, top 4 starts at 1 * 128
        // + 2 * 8 = 144.
        const UINT row = format_.compressed ? rect->top / 4 : rect->top;
        const UINT column = format_.compressed ? (rect->left / 4) * format_.bytes : rect->left * format_.bytes;
        offset = static_cast<size_t>(row) * pitch + column;
    }
    entry.locked = true;
    if ((flags & D3DLOCK_READONLY) == 0) {
        // Marked at the lock, not at the unlock: glTexture passes over locked levels and leaves
        // them dirty, so the upload still happens after UnlockRect. A read-only lock changes no
        // texels and asks for no upload.
        entry.dirty = true;
        dirty_ = true;
    }
    locked->Pitch = static_cast<INT>(pitch);
    locked->pBits = entry.bytes.data() + offset;
    return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT level) {
    if (level >= levels_.size()) return D3DERR_INVALIDCALL;
    std::lock_guard<std::mutex> hold(mutex_);
    if (!levels_[level].locked) return D3DERR_INVALIDCALL;
    levels_[level].locked = false;
    return D3D_OK;
}

// Runs once, from glTexture, with the mutex held.
void Texture::allocate() {
    D3DGL(glGenTextures(1, &name_));
    device_->gl().bindTexture(0, name_);
    D3DGL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0));
    // GL expects a mip chain down to 1 x 1 unless told otherwise; without this limit a texture
    // with fewer levels would be incomplete and could not be sampled with mipmaps.
    D3DGL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels_.size()) - 1));
    D3DGL(glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, format_.swizzle));
    bool waiting = false;
    for (UINT level = 0; level < levels_.size(); ++level) {
        Level& entry = levels_[level];
        const GLsizei w = static_cast<GLsizei>(entry.width), h = static_cast<GLsizei>(entry.height);
        // A level being written on another thread gets its storage only; its
        // texels go up at the first use after the unlock.
        const void* texels = entry.bytes.empty() || entry.locked ? nullptr : entry.bytes.data();
        if (format_.compressed) {
            D3DGL(glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), format_.internal, w, h, 0,
                                         static_cast<GLsizei>(entry.bytes.size()), texels));
        } else {
            D3DGL(glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(format_.internal), w, h,
                               0, format_.glFormat, format_.glType, texels));
        }
        // Even a read-only lock leaves the level dirty here, because its texels were held back
        // above. Render targets cannot be locked, so they end up clean at once.
        entry.dirty = entry.locked;
        waiting = waiting || entry.dirty;
    }
    dirty_ = waiting;
}

GLuint Texture::glTexture() {
    // Clean only once allocated, and name_ is set on this thread alone.
    if (!dirty_) return name_;
    std::lock_guard<std::mutex> hold(mutex_);
    if (name_ == 0) {
        allocate();
        return name_;
    }
    bool bound = false, waiting = false;
    for (UINT level = 0; level < levels_.size(); ++level) {
        Level& entry = levels_[level];
        if (!entry.dirty || entry.bytes.empty()) continue;
        if (entry.locked) {
            // Keeps dirty_ set, so that the next call looks at this level again. Until then GL
            // goes on showing the texels it had before.
            waiting = true;
            continue;
        }
        // Bound at most once, and not at all when every dirty level is still locked.
        if (!bound) {
            device_->gl().bindTexture(0, name_);
            bound = true;
        }
        const GLsizei w = static_cast<GLsizei>(entry.width), h = static_cast<GLsizei>(entry.height);
        if (format_.compressed) {
            D3DGL(glCompressedTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, format_.internal,
                                            static_cast<GLsizei>(entry.bytes.size()), entry.bytes.data()));
        } else {
            D3DGL(glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, w, h, format_.glFormat,
                                  format_.glType, entry.bytes.data()));
        }
        entry.dirty = false;
    }
    dirty_ = waiting;
    return name_;
}

}  // namespace platform::d3d9
