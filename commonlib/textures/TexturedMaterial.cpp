/*
 * Sets one colour as both diffuse and ambient; no texture is set.
 */
#include "commonlib/textures/TexturedMaterial.h"

namespace QZCommonLib {

TexturedMaterial::TexturedMaterial(float r, float g, float b, float a) {
    setDiffuse(r, g, b, a);
    setAmbient(r, g, b, a);
}

}  // namespace QZCommonLib
