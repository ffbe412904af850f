// A ribbon of a given width along a smooth curve through points (a road),
// in a dynamic vertex buffer of the default pool, given up before a device
// reset and made again by the next build.
#pragma once

#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstddef>
#include <vector>

namespace QZCommonLib {

// Moves a point of the curve where the ribbon should lie (onto the ground).
class IPointFixFilterFunctionObject {
public:
    virtual D3DXVECTOR3* fix(D3DXVECTOR3* out, const D3DXVECTOR3& point) const = 0;

protected:
    ~IPointFixFilterFunctionObject() = default;
};

struct PolyLineVertex {
    float x, y, z;
    float nx, ny, nz;  // (0, 1, 0)
    float u, v;        // u along the ribbon, v 0 on its left edge and 1 on its right
};
static_assert(sizeof(PolyLineVertex) == 32);

class PolyLineObject : public IUnManagedDeviceClient {
public:
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

    PolyLineObject() = default;
    ~PolyLineObject() override;
    PolyLineObject(const PolyLineObject&) = delete;
    PolyLineObject& operator=(const PolyLineObject&) = delete;

    // The point of the curve at t in [0, 1): a Catmull-Rom curve through the
    // points with flat tangents at both ends.
    static D3DXVECTOR3 curvePoint(const std::vector<D3DXVECTOR3>& points, float t);

    // Samples the curve 20 times per point and lays a pair of edge vertices
    // (each through the filter) at every sample but the last, width apart
    // across the curve; u grows by 0.05 a unit of length. On the current
    // framework's device (none: no buffer); a buffer the device refuses leaves the ribbon
    // undrawn.
    void build(const std::vector<D3DXVECTOR3>& points, const IPointFixFilterFunctionObject& filter, float width);
    // A triangle strip with the top of the matrix stack as the world
    // transform; the caller applies the material.
    void draw();

    const std::vector<PolyLineVertex>& vertices() const { return vertices_; }
    bool hasBuffer() const { return buffer_ != nullptr; }

    void onLostDevice() override;
    void onResetDevice() override;

private:
    void releaseBuffer();

    std::vector<PolyLineVertex> vertices_;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
    std::size_t capacity_ = 0;
};

}  // namespace QZCommonLib
