// Inside of the device layer: surfaces. A surface is a level of a texture
// (its references count on the texture), a depth-stencil buffer (a GL
// renderbuffer), the back buffer (a GL texture of the device) or a plain
// surface in memory. Not for code above the platform layer.
#pragma once

#include "d3d9_formats.h"
#include "d3d9_resource.h"

#include <epoxy/gl.h>

#include <utility>
#include <vector>

namespace platform::d3d9 {

class Texture;

class Surface : public DeviceResource<IDirect3DSurface9> {
public:
    enum class Kind { TextureLevel, DepthStencil, BackBuffer, Plain };

    // A level of a texture: a part of it, which the texture destroys.
    Surface(Texture* texture, UINT level);
    // The other kinds; the device holds its back buffer and depth surface.
    Surface(Device* device, Kind kind, UINT width, UINT height, const FormatInfo& format, D3DPOOL pool,
            Holder holder);

    HRESULT GetDevice(IDirect3DDevice9** device) override { return DeviceResource::GetDevice(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    Kind kind() const { return kind_; }
    UINT width() const { return width_; }
    UINT height() const { return height_; }
    const FormatInfo& format() const { return format_; }
    Texture* texture() const { return texture_; }
    UINT level() const { return level_; }
    bool isColorTarget() const;

    // GL thread. The colour texture a render target draws into (texture
    // levels, back buffer), or the depth renderbuffer (glGenRenderbuffers,
    // glRenderbufferStorage).
    GLuint glColorTexture();
    GLuint glRenderbuffer();
    // Plain surfaces: the memory behind them.
    uint8_t* bytes() { return bytes_.data(); }
    UINT pitch() const { return formatPitch(format_, width_); }

    // Back buffer: trades its GL texture for another (Present's swap).
    void swapColorTexture(GLuint& other) { std::swap(name_, other); }

private:
    friend class Texture;
    ~Surface() override;

    Kind kind_;
    Texture* texture_ = nullptr;
    UINT level_ = 0;
    UINT width_;
    UINT height_;
    const FormatInfo& format_;
    D3DPOOL pool_;
    std::vector<uint8_t> bytes_;
    GLuint name_ = 0;
};

}  // namespace platform::d3d9
