// A texture drawn on a rectangle of the bound target, in pixels: the scene
// target's composite, the debug views of the shadow map and of the water's
// reflection, and the water's wave textures at their start. Pretransformed
// vertices as a triangle fan from the top left, clockwise; stage 0 shows the
// texture as it stands and stage 1 is off.
#pragma once

#include <d3d9.h>

namespace QZCommonLib {

struct ScreenVertex {
    float x, y, z, rhw, u, v;
};

// A rectangle in pixels or in texture coordinates.
struct ScreenRect {
    float left, top, right, bottom;
};

constexpr ScreenRect kWholeTexture{0.f, 0.f, 1.f, 1.f};
// Where the debug views show: 256 x 256 at (500, 0).
constexpr ScreenRect kDebugViewRect{500.f, 0.f, 756.f, 256.f};

// The fan over at, at depth z, with the texture coordinates of uv.
void screenQuad(const ScreenRect& at, const ScreenRect& uv, float z, ScreenVertex out[4]);

// What drawScreenQuad does beyond setting the stages, the texture and the
// vertex format and drawing.
enum ScreenQuadFlags : unsigned {
    kQuadBoundProgram = 0,         // the program of the bound pass shades the quad
    kQuadFixedFunction = 1u << 0,  // the vertex and pixel programs are unbound first
    kQuadPutsStagesBack = 1u << 1, // stage 0's colour operation and first argument
                                   // and stage 1's colour operation are set back
};

// Draws the texture on the quad; texture 0 is none afterwards.
void drawScreenQuad(IDirect3DDevice9* device, IDirect3DBaseTexture9* texture, const ScreenVertex quad[4],
                    unsigned flags);

}  // namespace QZCommonLib
