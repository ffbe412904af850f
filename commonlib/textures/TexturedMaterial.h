// A material whose texture is an image file (the ground's, a road's, a map
// texture's): the colours and an owned texture, or none.
#pragma once

#include "commonlib/models/Material.h"

namespace QZCommonLib {

class TexturedMaterial : public Material {
public:
    TexturedMaterial() = default;
    // Diffuse and ambient (r, g, b, a).
    TexturedMaterial(float r, float g, float b, float a);
};

}  // namespace QZCommonLib
