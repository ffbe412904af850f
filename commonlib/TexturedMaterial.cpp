/*
 * Applies the material's colours and then its texture, if it owns one. Without a texture, stage 0
 * is cleared explicitly, since it would otherwise keep the texture of an earlier draw.
 */
#include "commonlib/TexturedMaterial.h"

#include "commonlib/3Denv/IEffectHook.h"
#include "commonlib/AbstractDX9Wrapper.h"

namespace QZCommonLib {

TexturedMaterial::TexturedMaterial(float r, float g, float b, float a) {
    setDiffuse(r, g, b, a);
    setAmbient(r, g, b, a);
}

void TexturedMaterial::apply(DWORD op) {
    SimpleMaterial::apply(op);
    if (texture_ != nullptr) {
        texture_->apply(op);
        return;
    }
    // With a hook installed the device's texture stage is left alone.
    if (installedEffectHook() != nullptr) return;  // the hook had the material, untextured
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

}  // namespace QZCommonLib
