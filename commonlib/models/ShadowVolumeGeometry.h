// The stencil shadow volume of a mesh, as the shadow-volume effect draws it:
// every triangle with its face normal on its three vertices, and along every
// edge a quad of zero area that joins the two faces meeting there. The
// effect pushes the vertices whose normal faces away from the light along
// the light; a quad between a lit and an unlit face then stretches into the
// silhouette's wall, and the whole stays a closed surface, which is what the
// stencil count needs.
#pragma once

#include "commonlib/models/Mesh.h"

#include <d3dx9math.h>

#include <vector>

namespace QZCommonLib {

// 24 bytes, position then normal (D3DFVF_XYZ | D3DFVF_NORMAL).
struct ShadowVolumeVertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
};
static_assert(sizeof(ShadowVolumeVertex) == 24);

// A triangle list closed over (position, normal): every directed edge has
// its reverse. Triangles of no area or with a non-finite corner are left
// out. Faces meet where their corners are equal. A connected part whose
// edges do not all pair up (an open surface, a seam whose corners differ, a
// face wound the other way) is made two-sided instead: each of its
// triangles with its reverse and the quads between the two, so its volume
// is closed too (where such parts overlap the stencil counts more than one,
// which still reads as shadow).
std::vector<ShadowVolumeVertex> makeShadowVolume(const std::vector<MeshVertex>& triangles);

}  // namespace QZCommonLib
