/*
 * Builds triangle meshes from a model stream or a vertex list and moves them by a matrix. Both
 * factories fill the vertices first, then the triangle count, then the box, and toLocal rebuilds
 * the box as well, so the box follows the positions after each of these steps.
 */
#include "commonlib/Mesh.h"

#include "commonlib/ModelFormat.h"

#include <algorithm>
#include <cfloat>

namespace QZCommonLib {

Mesh Mesh::readFromStream(ModelReader& in) {
    Mesh mesh;
    const uint32_t triangles = in.u32();
    // Widened before multiplying: three times a large 32-bit count would wrap.
    const uint64_t vertexCount = 3 * static_cast<uint64_t>(triangles);
    // Must come before the resize, so that a corrupt count fails here instead of asking for a huge
    // allocation.
    in.requireRecords(vertexCount, modelformat::vertexBytes);
    mesh.vertices_.resize(vertexCount);
    for (MeshVertex& v : mesh.vertices_) {
        v.normal.x = in.f32();
        v.normal.y = in.f32();
        v.normal.z = in.f32();
        v.u = in.f32();
        v.v = in.f32();
        v.w = in.f32();
        v.position.x = in.f32();
        v.position.y = in.f32();
        v.position.z = in.f32();
    }
    mesh.triangleCount_ = triangles;
    mesh.computeBox();
    return mesh;
}

Mesh Mesh::fromVertices(const std::vector<MeshVertex>& vertices) {
    Mesh mesh;
    const size_t triangles = vertices.size() / 3;
    // Vertices left over after the last full triple are dropped: 7 vertices give 2 triangles and
    // keep 6.
    mesh.vertices_.assign(vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(3 * triangles));
    mesh.triangleCount_ = static_cast<uint32_t>(triangles);
    mesh.computeBox();
    return mesh;
}

void Mesh::toLocal(const D3DXMATRIX& matrix) {
    for (MeshVertex& v : vertices_) {
        D3DXVECTOR3 moved;
        D3DXVec3TransformCoord(&moved, &v.position, &matrix);
        v.position = moved;
    }
    computeBox();
}

void Mesh::computeBox() {
    if (vertices_.empty()) {
        box_ = BoundingBox();
        return;
    }
    // The corners start inverted, so the first vertex replaces both; an empty mesh must return
    // earlier or it would keep these values.
    D3DXVECTOR3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const MeshVertex& v : vertices_) {
        D3DXVec3Minimize(&lo, &lo, &v.position);
        D3DXVec3Maximize(&hi, &hi, &v.position);
    }
    box_.setExtents(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
}

}  // namespace QZCommonLib
