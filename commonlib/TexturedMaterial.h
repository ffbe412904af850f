// A material whose texture is an image file (the ground's, a road's, a map
// texture's): the colours of SimpleMaterial and an owned texture, or none.
#pragma once

#include "commonlib/Material.h"
#include "commonlib/Texture.h"

#include <memory>

namespace QZCommonLib {

class TexturedMaterial : public SimpleMaterial {
public:
    TexturedMaterial() = default;
    // Diffuse and ambient (r, g, b, a).
    TexturedMaterial(float r, float g, float b, float a);

    // The colours, then stage 0 samples the texture with op, or, without
    // one, stage 0 is switched off.
    void apply(DWORD op) override;

    void setTexture(std::unique_ptr<Texture> texture) { texture_ = std::move(texture); }
    const Texture* texture() const { return texture_.get(); }

private:
    std::unique_ptr<Texture> texture_;
};

}  // namespace QZCommonLib
