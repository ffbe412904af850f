// One node's triangles: consecutive vertex triples with normals and a
// three-float texture coordinate, and the box over their positions. Models
// load off the main thread, so the vertices stay in memory and the device's
// vertex buffer is made from them at the first draw (on the main thread).
#pragma once

#include "commonlib/maths/BoundingBox.h"
#include "commonlib/models/ModelReader.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>
#include <vector>

namespace QZCommonLib {

// The vertex as the device draws it (36 bytes, position first); the file
// holds the normal first.
struct MeshVertex {
    D3DXVECTOR3 position;
    D3DXVECTOR3 normal;
    float u, v, w;
};
static_assert(sizeof(MeshVertex) == 36);

class Mesh {
public:
    // Reads a mesh record; a count the rest of the stream cannot hold is a
    // short read (the reader's failure text).
    static Mesh readFromStream(ModelReader& in);
    // The first (n / 3) x 3 vertices of the list.
    static Mesh fromVertices(const std::vector<MeshVertex>& vertices);

    // The vertex format of the buffer: position, normal, one three-float
    // texture coordinate set (stage 0 samples u, v).
    static constexpr DWORD kFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0);

    Mesh() = default;
    ~Mesh();
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Sets the world matrix from the framework's stack top and draws
    // the triangle list; nothing for an empty mesh. A buffer the device
    // cannot make or fill throws "Mesh::readFromStream,CreateVertexBuffer",
    // "...,Lock" or "...,Unlock".
    void draw() const;

    // Moves every position as a point by the matrix; normals stay as read.
    void toLocal(const D3DXMATRIX& matrix);
    std::vector<MeshVertex> copyVertices() const { return vertices_; }

    uint32_t triangleCount() const { return triangleCount_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const BoundingBox& box() const { return box_; }
    bool empty() const { return vertices_.empty(); }

private:
    void computeBox();
    void releaseBuffer();
    void upload(IDirect3DDevice9* device) const;

    uint32_t triangleCount_ = 0;
    std::vector<MeshVertex> vertices_;
    BoundingBox box_;
    mutable IDirect3DVertexBuffer9* buffer_ = nullptr;
};

}  // namespace QZCommonLib
