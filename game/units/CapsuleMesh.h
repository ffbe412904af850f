// The glow of rocket flames, shell flames and beams: ten nested capsules
// (cone, tube, cone) of growing radius about one axis, drawn additively so
// that the glow is brightest on the axis. Built in memory from plain values
// and drawn from the same memory, so it holds no device resource.
#pragma once

#include <d3d9.h>
#include <d3dx9math.h>

#include <array>
#include <cstddef>

struct CapsuleVertex {
    float x, y, z;
    D3DCOLOR colour;
};
static_assert(sizeof(CapsuleVertex) == 16);

// The colours of the capsule from its tail apex to its head apex.
struct CapsuleColours {
    D3DCOLOR tailApex, tailRing, headRing, headApex;
};

class CapsuleMesh {
public:
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    static constexpr size_t kSegments = 10;
    // Per segment: the tail apex, the tail ring (11, closed), the two rings
    // interleaved (22), the head apex, the head ring (11).
    static constexpr size_t kSegmentVertices = 46;
    static constexpr size_t kTailApex = 0, kTube = 12, kHeadApex = 34;

    // Segment i: tail apex at head - length x axis, tail ring of radius
    // radiusUnit x factors[i] half way back, head ring of that radius about
    // head, head apex (i + 1) x radiusUnit ahead of head. axis (the flight
    // direction) is made unit here.
    void build(const D3DXVECTOR3& head, const D3DXVECTOR3& axis, float length, float radiusUnit,
               const std::array<float, kSegments>& factors, const CapsuleColours& colours);
    // Segment by segment: the tail cone and the head cone as fans of ten
    // triangles, then the tube as a strip of twenty. Sets the vertex format
    // only; the caller sets the world transform and the additive blend.
    void draw(IDirect3DDevice9* device) const;

    const CapsuleVertex& vertex(size_t segment, size_t index) const {
        return vertices_[segment * kSegmentVertices + index];
    }

private:
    std::array<CapsuleVertex, kSegments * kSegmentVertices> vertices_{};
};
