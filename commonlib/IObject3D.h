// A drawable 3D model: one loaded model or a set of detail levels.
#pragma once

#include "commonlib/BoundingBox.h"

#include <d3dx9math.h>

namespace QZCommonLib {

class IPoseControle;

class IObject3D {
public:
    virtual ~IObject3D() = default;
    // The model's box in model space.
    virtual const BoundingBox* boundingBox() = 0;
    // Whether the segment hits the box of any visible mesh of the model
    // placed by matrix and posed by pose; on a hit the segment is cut there.
    virtual bool hitTest(Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) = 0;
};

}  // namespace QZCommonLib
