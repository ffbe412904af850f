// How a layout part puts its sprite on the screen: the colour from the part's
// base colour and the frame object's factors, the blend mode's render states,
// and the draw about the sprite's centre. Shared by every part kind.
#pragma once

#include <d3d9.h>
#include <d3dx9.h>

namespace QZCommonLib {

class CFrmObject;

// Red, green and blue of base times colourFactor, alpha times alphaFactor
// times alpha; each channel 255 from 1 on, 0 up to 0, else rounded.
D3DCOLOR partColour(D3DCOLOR base, float colourFactor, float alphaFactor, float alpha);

// Alpha blending with point filtering and stage 0 modulating texture by
// colour, lighting off; 0 (and unknown modes) normal, 1 additive, 2
// subtractive, 3 inverting.
void applyPartBlendMode(int mode, IDirect3DDevice9* device);

// Draws source of the texture at (x, y) in the sprite begun by the caller,
// scaled and rotated about its centre by the frame object, then through
// parent; the blend mode of the frame object applies, and the blend
// operation is addition again afterwards.
void drawPartSprite(ID3DXSprite* sprite, IDirect3DTexture9* texture, const CFrmObject& object, const RECT& source,
                    int x, int y, D3DCOLOR colour, const D3DXMATRIX& parent);

}  // namespace QZCommonLib
