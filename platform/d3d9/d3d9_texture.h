// Inside of the device layer: 2D textures with mip levels. Levels of ordinary
// textures keep a copy in memory, locked on any thread and uploaded by the
// main thread at the next draw; render-target textures live in GL only. Not
// for code above the platform layer.
#pragma once

#include "d3d9_formats.h"
#include "d3d9_resource.h"

#include <epoxy/gl.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::d3d9 {

class Surface;

class Texture : public DeviceResource<IDirect3DTexture9> {
public:
    // levels 0 makes the whole chain down to 1 x 1.
    Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, const FormatInfo& format,
            D3DPOOL pool);

    HRESULT GetDevice(IDirect3DDevice9** device) override { return DeviceResource::GetDevice(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return static_cast<DWORD>(levels_.size()); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    // GL thread: the GL texture with every changed level uploaded
    // (glGenTextures, glTexImage2D / glCompressedTexImage2D,
    // glTexSubImage2D / glCompressedTexSubImage2D, glTexParameteri).
    GLuint glTexture();
    bool isRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }
    const FormatInfo& format() const { return format_; }
    UINT width(UINT level) const { return levels_[level].width; }
    UINT height(UINT level) const { return levels_[level].height; }
    // Main thread: true at the first call in each frame (GlState::frameNumber),
    // so that a frame counts the texture's bytes once.
    bool firstDrawIn(uint64_t frame) {
        if (countedFrame_ == frame) return false;
        countedFrame_ = frame;
        return true;
    }
    // The bytes of every level in memory (0 for a render target).
    size_t byteSize() const { return byteSize_; }

private:
    ~Texture() override;
    void allocate();

    struct Level {
        UINT width;
        UINT height;
        std::vector<uint8_t> bytes;  // empty for render targets
        bool dirty = true;
        bool locked = false;
    };

    std::mutex mutex_;
    // Some level waits for its upload (set under the mutex, read without it):
    // a clean texture binds without a look at its levels.
    std::atomic<bool> dirty_{true};
    std::vector<Level> levels_;
    std::vector<Surface*> surfaces_;  // one per level, owned
    DWORD usage_;
    const FormatInfo& format_;
    D3DPOOL pool_;
    GLuint name_ = 0;
    size_t byteSize_ = 0;
    uint64_t countedFrame_ = ~uint64_t{0};
};

}  // namespace platform::d3d9
