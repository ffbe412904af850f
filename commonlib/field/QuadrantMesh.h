// The vertices of one terrain block (V x V, positions, normals, shadow
// colours and texture coordinates) in a managed vertex buffer, drawn with the
// map's shared index buffers.
#pragma once

#include "commonlib/models/Material.h"
#include "commonlib/field/QuadrantDrawResources.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>

namespace QZCommonLib {

struct QuadrantVertex {
    float x, y, z;
    float nx, ny, nz;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(QuadrantVertex) == 36);

class QuadrantMesh {
public:
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;

    // A buffer the device refuses throws std::runtime_error("CreateVertexBuffer").
    explicit QuadrantMesh(QuadrantDrawResources& resources);
    ~QuadrantMesh();
    QuadrantMesh(const QuadrantMesh&) = delete;
    QuadrantMesh& operator=(const QuadrantMesh&) = delete;

    // The block's part of the map's arrays, whose rows are stride entries
    // apart. Shadowed vertices take shadowColour, the others white. A block
    // without a texture (index < 0) takes the ground texture's coordinates
    // from the height; a textured one stretches its texture over the block,
    // turned by rotation quarter turns (3 for any value but 0..2).
    struct Source {
        const D3DXVECTOR3* vertices;
        const D3DXVECTOR3* normals;
        const std::uint8_t* shadows;
        int stride;
        D3DCOLOR shadowColour;
    };
    static void fillVertices(QuadrantVertex* out, int v, const Source& source, int textureIndex, int rotation);
    void fill(const Source& source, int textureIndex, int rotation);

    // With the top of the matrix stack as the world transform.
    void drawSurface();
    // The cell's two triangles.
    void drawCell(int column, int row);
    // The inner cell lines and the outline; the first row's line (rowLine)
    // and the first column's (columnLine) lifted by 0.1.
    void drawGrid(bool columnLine, bool rowLine);

private:
    void bind(IDirect3DIndexBuffer9* indices);

    QuadrantDrawResources& resources_;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
    SimpleMaterial gridMaterial_;
    SimpleMaterial outlineMaterial_;
};

}  // namespace QZCommonLib
