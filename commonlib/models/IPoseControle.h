// The pose supplier of one drawn object: which key frame each node shows and
// the extra transforms that turn, aim or bend it. Units, grenades and map
// objects implement it.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {

class LinkedMesh;

class IPoseControle {
public:
    virtual ~IPoseControle() = default;
    // The key frame at which the node's tracks are read.
    virtual int32_t frame(const LinkedMesh* node) = 0;
    // Applied on the local side of the node's own rotation (in the frame of
    // its children); null for none.
    virtual const D3DXMATRIX* localMatrix(const LinkedMesh* node) = 0;
    // Applied in the parent's frame before the node's mesh and translation;
    // null for none.
    virtual const D3DXMATRIX* parentMatrix(const LinkedMesh* node) = 0;
};

}  // namespace QZCommonLib
