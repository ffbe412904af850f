// Flat shapes blended over pictures, for the HUD's pieces and the card
// pictures: boxes, frames, gradients, discs and rings. Everything is clipped
// to the picture and blended with blendOver (straight ARGB colours).
#pragma once

#include "tools/resgen/ImageWriter.h"

#include <cstdint>

namespace resgen {

struct Box {
    int x, y, w, h;
};

// Sets every texel of the box to colour (no blending): cuts transparent
// holes as well as paints.
void setBox(Picture& picture, const Box& box, uint32_t colour);
void fillBox(Picture& picture, const Box& box, uint32_t colour);
// A border of thickness texels inside the box.
void frameBox(Picture& picture, const Box& box, int thickness, uint32_t colour);
// From top in the first row to bottom in the last, every channel straight.
void gradientBox(Picture& picture, const Box& box, uint32_t top, uint32_t bottom);
// Anti-aliased (4 x 4 samples a texel) disc, and ring between two radii.
void disc(Picture& picture, float cx, float cy, float radius, uint32_t colour);
void ring(Picture& picture, float cx, float cy, float inner, float outer, uint32_t colour);

}  // namespace resgen
