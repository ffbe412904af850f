// One node's triangles: consecutive vertex triples with normals and a
// three-float texture coordinate, and the box over their positions.
#pragma once

#include "commonlib/BoundingBox.h"
#include "commonlib/ModelReader.h"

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

    Mesh() = default;

    // Moves every position as a point by the matrix; normals stay as read.
    void toLocal(const D3DXMATRIX& matrix);
    std::vector<MeshVertex> copyVertices() const { return vertices_; }

    uint32_t triangleCount() const { return triangleCount_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const BoundingBox& box() const { return box_; }
    bool empty() const { return vertices_.empty(); }

private:
    void computeBox();

    uint32_t triangleCount_ = 0;
    std::vector<MeshVertex> vertices_;
    BoundingBox box_;
};

}  // namespace QZCommonLib
