// Surfaces: glGenTextures and glTexImage2D for the back buffer,
// glGenRenderbuffers and glRenderbufferStorage for depth-stencil surfaces.
#include "d3d9_surface.h"

#include "d3d9_device.h"
#include "d3d9_texture.h"

namespace platform::d3d9 {

// A view of one texture level. It shares the texture's reference counts, so holding the surface
// keeps the whole texture alive, and the calls below forward to the texture.
Surface::Surface(Texture* texture, UINT level)
    : DeviceResource(*texture),
      kind_(Kind::TextureLevel),
      texture_(texture),
      level_(level),
      width_(texture->width(level)),
      height_(texture->height(level)),
      format_(texture->format()),
      pool_(D3DPOOL_MANAGED) {}

// A surface of its own. Only the plain kind has memory, allocated here; the GL objects of the
// others are made when first asked for.
Surface::Surface(Device* device, Kind kind, UINT width, UINT height, const FormatInfo& format, D3DPOOL pool,
                 Holder holder)
    : DeviceResource(device, holder), kind_(kind), width_(width), height_(height), format_(format), pool_(pool) {
    if (kind_ == Kind::Plain) bytes_.resize(formatLevelSize(format_, width_, height_));
}

Surface::~Surface() {
    // Zero when no GL object was ever made here, as for a texture level, whose GL name belongs to
    // the texture.
    if (name_ == 0) return;
    device_->retire(kind_ == Kind::DepthStencil ? Device::GlObject::Renderbuffer : Device::GlObject::Texture, name_);
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    // The texture describes its own levels, so pool_ is not what a caller sees for them.
    if (texture_ != nullptr) return texture_->GetLevelDesc(level_, desc);
    DWORD usage = 0;
    if (kind_ == Kind::DepthStencil) usage = D3DUSAGE_DEPTHSTENCIL;
    if (kind_ == Kind::BackBuffer) usage = D3DUSAGE_RENDERTARGET;
    *desc = {format_.format, D3DRTYPE_SURFACE, usage, pool_, D3DMULTISAMPLE_NONE, 0, width_, height_};
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (texture_ != nullptr) return texture_->LockRect(level_, locked, rect, flags);
    if (kind_ != Kind::Plain || locked == nullptr) return D3DERR_INVALIDCALL;
    size_t offset = 0;
    if (rect != nullptr) {
        // Right and bottom are exclusive: right may equal the width, while an empty rectangle is
        // refused.
        if (rect->left < 0 || rect->top < 0 || rect->right > static_cast<LONG>(width_) ||
            rect->bottom > static_cast<LONG>(height_) || rect->left >= rect->right || rect->top >= rect->bottom)
            return D3DERR_INVALIDCALL;
        // With a pitch of 256 and 4 bytes a pixel, left 10 and top 2 give 2 * 256 + 10 * 4 = 552.
        offset = static_cast<size_t>(rect->top) * pitch() + static_cast<size_t>(rect->left) * format_.bytes;
    }
    locked->Pitch = static_cast<INT>(pitch());
    locked->pBits = bytes_.data() + offset;
    return D3D_OK;
}

// The lock handed out a pointer straight into bytes_, so a plain surface has nothing to copy back.
HRESULT Surface::UnlockRect() {
    if (texture_ != nullptr) return texture_->UnlockRect(level_);
    return kind_ == Kind::Plain ? D3D_OK : D3DERR_INVALIDCALL;
}

bool Surface::isColorTarget() const {
    return kind_ == Kind::BackBuffer || (texture_ != nullptr && texture_->isRenderTarget());
}

// GL thread. 0 means the surface has no colour texture.
GLuint Surface::glColorTexture() {
    if (texture_ != nullptr) return texture_->glTexture();
    if (kind_ != Kind::BackBuffer) return 0;
    if (name_ == 0) {
        D3DGL(glGenTextures(1, &name_));
        // Bound through the state shadow, so that it knows unit 0 now holds this texture.
        device_->gl().bindTexture(0, name_);
        // Level 0 is the only one; without this limit a mipmapping filter would find the texture
        // incomplete.
        D3DGL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0));
        D3DGL(glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format_.internal), static_cast<GLsizei>(width_),
                           static_cast<GLsizei>(height_), 0, format_.glFormat, format_.glType, nullptr));
    }
    return name_;
}

GLuint Surface::glRenderbuffer() {
    if (kind_ != Kind::DepthStencil) return 0;
    if (name_ == 0) {
        D3DGL(glGenRenderbuffers(1, &name_));
        // GlState keeps no renderbuffer binding, so this direct call leaves no shadow out of step.
        D3DGL(glBindRenderbuffer(GL_RENDERBUFFER, name_));
        D3DGL(glRenderbufferStorage(GL_RENDERBUFFER, format_.internal, static_cast<GLsizei>(width_),
                                    static_cast<GLsizei>(height_)));
    }
    return name_;
}

}  // namespace platform::d3d9
