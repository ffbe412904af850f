// Text helpers the widgets share: the framework's font metrics and the
// drawing of the IME composition with its caret.
#pragma once

#include <d3dx9core.h>

namespace QZCommonLib {

// The description of the framework's font (0 small, 1 medium, 2 large); all
// zero while no framework or font exists.
D3DXFONT_DESCA fontDescription(int fontIndex);

// Draws the framework's IME composition from x on the line at top, one
// character at a time in the colour of its first byte's attribute, then the
// caret "|" at the end minus 3 pixels. A two-byte character advances two font
// widths; a one-byte one advances two as well when evenSteps, else one.
// Returns the x after the composition.
int drawComposition(ID3DXSprite* sprite, ID3DXFont* font, int x, int top, int fontWidth, int fontHeight,
                    bool evenSteps);

}  // namespace QZCommonLib
