// The fan-shaped sight ring drawn around a unit on the 3D battle screen: a
// translucent light-green fan of 36 triangles from the unit out to the
// middle of its sight ring, across the arc of its sight. Built and drawn on
// the main thread.
#pragma once

#include <d3d9.h>

class ICommandUnit;

class SightObject {
public:
    static constexpr int kVertices = 38;

    SightObject() = default;
    virtual ~SightObject();
    SightObject(const SightObject&) = delete;
    SightObject& operator=(const SightObject&) = delete;

    // The fan of the unit as it stands; false (and nothing to draw) when the
    // buffer cannot be made or filled.
    virtual bool build(ICommandUnit& unit);
    // Blended over the scene without depth test, culling, fog or lighting,
    // which are set back to the battle's defaults after.
    virtual void draw();

    // A fan vertex: position and diffuse colour.
    struct Vertex {
        float x, y, z;
        D3DCOLOR colour;
    };
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

    // The 38 vertices of the unit's fan, in the world.
    static void fanVertices(ICommandUnit& unit, Vertex* out);

private:
    void release();

    IDirect3DVertexBuffer9* buffer_ = nullptr;
};
