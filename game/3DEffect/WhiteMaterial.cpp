/*
 * Builds a white material on the stack for each call and applies it at once.
 */
#include "game/3DEffect/WhiteMaterial.h"

#include "commonlib/models/Material.h"

#include <d3d9.h>

void applyWhiteMaterial() {
    QZCommonLib::Material white;
    white.setAmbient(1, 1, 1, 1);
    white.setDiffuse(1, 1, 1, 1);
    white.setEmissive(1, 1, 1, 1);
    white.apply(D3DTOP_MODULATE);
}
