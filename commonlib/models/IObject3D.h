// A drawable 3D model: one loaded model or a set of detail levels.
#pragma once

#include "commonlib/maths/BoundingBox.h"

#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {

class IPoseControle;

class IObject3D {
public:
    virtual ~IObject3D() = default;
    // Draws the model posed node by node, through the framework's matrix
    // stack and device (main thread).
    virtual void drawPosed(IPoseControle* pose) = 0;
    // Draws every node at that key frame of its tracks.
    virtual void drawAtFrame(int32_t frame) = 0;
    // The shadow-volume meshes, posed; models without them draw nothing.
    virtual void drawShadowVolumes(IPoseControle*) {}
    // As drawPosed, leaving the current material alone; the base draws
    // nothing.
    virtual void drawPosedKeepMaterial(IPoseControle*) {}
    // The model's box in model space.
    virtual const BoundingBox* boundingBox() = 0;
    // Whether the segment hits the box of any visible mesh of the model
    // placed by matrix and posed by pose; on a hit the segment is cut there.
    virtual bool hitTest(Segment* query, const D3DXMATRIX& matrix, IPoseControle* pose) = 0;
};

}  // namespace QZCommonLib
