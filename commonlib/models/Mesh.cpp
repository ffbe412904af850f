/*
 * Holds one mesh in main memory and gives the device a copy of it at the first draw. The loaders
 * and toLocal fill or change vertices_ and then recompute the box, while buffer_ stays null until
 * draw calls upload. Between calls vertices_ holds exactly 3 x triangleCount_ entries, which draw
 * relies on when it passes the triangle count to the device. A mesh owns its buffer alone, so each
 * path that drops or replaces it goes through Release once.
 */
#include "commonlib/models/Mesh.h"

#include "commonlib/models/ModelFormat.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <utility>

namespace QZCommonLib {

Mesh::~Mesh() {
    releaseBuffer();
}

Mesh::Mesh(Mesh&& other) noexcept
    : triangleCount_(other.triangleCount_),
      vertices_(std::move(other.vertices_)),
      box_(other.box_),
      buffer_(std::exchange(other.buffer_, nullptr)) {
    // Zeroed so that the source, whose vertex list is now empty, keeps count and list in step.
    other.triangleCount_ = 0;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    // Without this test a self-assignment would release the buffer and empty the count of the mesh
    // it is meant to keep.
    if (this != &other) {
        releaseBuffer();
        triangleCount_ = std::exchange(other.triangleCount_, 0);
        vertices_ = std::move(other.vertices_);
        box_ = other.box_;
        buffer_ = std::exchange(other.buffer_, nullptr);
    }
    return *this;
}

void Mesh::releaseBuffer() {
    if (buffer_) buffer_->Release();
    buffer_ = nullptr;
}

Mesh Mesh::readFromStream(ModelReader& in) {
    Mesh mesh;
    const uint32_t triangles = in.u32();
    // Widened before use: 0x60000000 triangles make 0x120000000 vertices, which in 32 bits would
    // wrap to 0x20000000 and pass the check below with the wrong size.
    const uint64_t vertexCount = 3 * static_cast<uint64_t>(triangles);
    // Must come before the resize, so that a false count fails here instead of asking for a huge
    // allocation.
    in.requireRecords(vertexCount, modelformat::vertexBytes);
    mesh.vertices_.resize(vertexCount);
    // Read field by field because the file's order (normal, u v w, position) differs from the
    // order in memory; a block copy would put normals into positions.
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
    // Integer division drops an incomplete last triangle: 8 vertices give 2 triangles, and 6
    // vertices are copied.
    const size_t triangles = vertices.size() / 3;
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
    // The buffer still holds the old positions; with it gone, the next draw uploads the moved
    // ones.
    releaseBuffer();
}

void Mesh::computeBox() {
    if (vertices_.empty()) {
        box_ = BoundingBox();
        return;
    }
    // Starts inside out, so the first vertex sets both ends on every axis.
    D3DXVECTOR3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const MeshVertex& v : vertices_) {
        D3DXVec3Minimize(&lo, &lo, &v.position);
        D3DXVec3Maximize(&hi, &hi, &v.position);
    }
    box_.setExtents(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
}

// ---------------------------------------------------------------- drawing

void Mesh::upload(IDirect3DDevice9* device) const {
    const UINT length = static_cast<UINT>(vertices_.size() * sizeof(MeshVertex));
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(length, D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED, &buffer, nullptr)))
        throw "Mesh::readFromStream,CreateVertexBuffer";
    void* bytes = nullptr;
    if (FAILED(buffer->Lock(0, 0, &bytes, 0))) {
        buffer->Release();
        throw "Mesh::readFromStream,Lock";
    }
    std::memcpy(bytes, vertices_.data(), length);
    if (FAILED(buffer->Unlock())) {
        buffer->Release();
        throw "Mesh::readFromStream,Unlock";
    }
    // Stored only once filled: after any failure above buffer_ is still null, and the next draw
    // tries again.
    buffer_ = buffer;
}

void Mesh::draw() const {
    if (vertices_.empty()) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (!buffer_) upload(device);
    AbstractDX9Wrapper::instance()->applyWorldMatrix();
    device->SetStreamSource(0, buffer_, 0, sizeof(MeshVertex));
    device->SetFVF(kFvf);
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangleCount_);
}

}  // namespace QZCommonLib
