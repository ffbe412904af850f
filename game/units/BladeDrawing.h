// What every glowing blade shares: its 16-byte vertex (position and colour),
// the random draws of its flicker, the turn of a rim vector, the dynamic
// vertex buffer it refills each frame, and the additive render state it
// draws in.
#pragma once

#include "commonlib/maths/Geometry.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <array>
#include <cstdint>
#include <vector>

struct BladeVertex {
    float x, y, z;
    D3DCOLOR colour;
};
static_assert(sizeof(BladeVertex) == 16);

inline constexpr DWORD kBladeFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;

// The glow colour of a beam, alpha bits 0: pink for colour flag 1, else yellow.
D3DCOLOR beamColour(int32_t colourFlag);
// The colour with alpha in its top byte (alpha taken modulo 256).
D3DCOLOR withAlpha(D3DCOLOR rgb, int32_t alpha);
BladeVertex bladeVertex(const D3DXVECTOR3& position, D3DCOLOR colour);

// The framework's device, or null without framework or device: a blade is
// made and rebuilt without one, and draws nothing.
IDirect3DDevice9* bladeDevice();

// draw % modulo from the calling thread's effect generator (the main
// thread's for every blade).
int32_t bladeRandom(int32_t modulo);

// The unit vector start to end; a zero direction when the two points meet.
D3DXVECTOR3 unitDirection(const D3DXVECTOR3& start, const D3DXVECTOR3& end);
using QZCommonLib::distanceBetween;
// A vector at right angles to a beam: its direction turned 90 degrees about
// the x axis.
D3DXVECTOR3 beamPerpendicular(const D3DXVECTOR3& direction);
// The rim of a beam's cones and tubes: its perpendicular turned about its
// direction by i x 0.62831855 radians for i = 1 to 11.
inline constexpr int32_t kBeamRimVertices = 11;
std::array<D3DXVECTOR3, kBeamRimVertices> beamRim(const D3DXVECTOR3& direction);
// v turned by angle radians about axis; v itself about a zero axis.
D3DXVECTOR3 turnedAbout(const D3DXVECTOR3& v, const D3DXVECTOR3& axis, float angle);

// A dynamic, write-only vertex buffer of a fixed number of blade vertices in
// the default pool of the framework's device.
class BladeBuffer {
public:
    explicit BladeBuffer(size_t vertexCount) : vertexCount_(vertexCount) {}
    ~BladeBuffer() { release(); }
    BladeBuffer(const BladeBuffer&) = delete;
    BladeBuffer& operator=(const BladeBuffer&) = delete;

    // Makes the buffer (after releasing one that exists); false without a
    // device or when the device refuses it.
    bool create();
    void release();
    bool exists() const { return buffer_ != nullptr; }
    // Copies the vertices into the whole buffer (one lock); nothing without
    // buffer or when the count differs.
    void fill(const std::vector<BladeVertex>& vertices);
    // Sets the buffer as stream 0 with the blade vertex format.
    void bind() const;

private:
    size_t vertexCount_;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
};

// The render state of a blade draw, from construction to destruction: z test
// on and z writes off, no stencil, additive blending (source alpha onto one),
// no fog, no lighting, no texture, the material and the framework's world
// matrix; with noCulling also no culling. Afterwards z writes on, blending
// off with source alpha / inverse source alpha, fog and lighting on, and the
// cull mode as it was.
class BladeDrawState {
public:
    // The beams' material: ambient, diffuse and emissive (1, 1, 1, 1).
    static const D3DMATERIAL9& beamMaterial();
    // The heat blades': (1, 0, 0, 1).
    static const D3DMATERIAL9& heatMaterial();

    BladeDrawState(IDirect3DDevice9* device, const D3DMATERIAL9& material, bool noCulling);
    ~BladeDrawState();
    BladeDrawState(const BladeDrawState&) = delete;
    BladeDrawState& operator=(const BladeDrawState&) = delete;

private:
    IDirect3DDevice9* device_;
    DWORD savedCull_ = D3DCULL_CCW;
    bool noCulling_;
};
