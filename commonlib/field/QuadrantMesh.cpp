/*
 * Holds one block's vertices and draws them through the index buffers of the shared resources,
 * which must outlive the mesh. The constructor only reserves the buffer; fill has to write it
 * before a draw shows anything meaningful, and can be called again when the terrain changes. Each
 * draw binds the buffers itself, but the surface material is left to the caller. Primitive counts
 * follow from the number of vertices per side.
 */
#include "commonlib/field/QuadrantMesh.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <algorithm>
#include <stdexcept>

namespace QZCommonLib {

QuadrantMesh::QuadrantMesh(QuadrantDrawResources& resources) : resources_(resources) {
    const int v = resources_.verticesPerSide();
    const UINT bytes = static_cast<UINT>(v * v) * sizeof(QuadrantVertex);
    if (FAILED(AbstractDX9Wrapper::getDevice()->CreateVertexBuffer(bytes, 0, kFvf, D3DPOOL_MANAGED, &buffer_,
                                                                       nullptr)))
        throw std::runtime_error("CreateVertexBuffer");
    outlineMaterial_.setDiffuse(1.0f, 0.0f, 1.0f, 1.0f);
    outlineMaterial_.setAmbient(1.0f, 0.0f, 1.0f, 1.0f);
}

QuadrantMesh::~QuadrantMesh() {
    // Never null here: a constructor that throws runs no destructor.
    buffer_->Release();
}

void QuadrantMesh::fillVertices(QuadrantVertex* out, int v, const Source& source, int textureIndex, int rotation) {
    // Not zero, since the shared resources refuse fewer than 2 vertices per side.
    const float last = static_cast<float>(v - 1);
    for (int r = 0; r < v; ++r) {
        for (int c = 0; c < v; ++c) {
            // The source pointers start at the block's first entry and step by the map's stride,
            // while the output is packed v to a row.
            const int at = r * source.stride + c;
            const D3DXVECTOR3& p = source.vertices[at];
            const D3DXVECTOR3& n = source.normals[at];
            QuadrantVertex& vertex = out[r * v + c];
            vertex = {p.x, p.y, p.z, n.x, n.y, n.z, source.shadows[at] != 0 ? source.shadowColour : 0xFFFFFFFFu, 0, 0};
            const float fr = static_cast<float>(r) / last;
            const float fc = static_cast<float>(c) / last;
            if (textureIndex < 0) {
                vertex.u = r % 2 == 0 ? 0.1f : 0.2f;
                // Height -16 maps to 0, 64 to 0.5, and 128 or more to 0.9.
                vertex.v = std::clamp((p.y + 16.0f) * 0.00625f, 0.0f, 0.9f);
            } else if (rotation == 0) {
                // The vertex at row 0, column 0 gets (0, 0), (0, 1), (1, 1) and (1, 0) for
                // rotations 0, 1, 2 and 3.
                vertex.u = fr, vertex.v = fc;
            } else if (rotation == 1) {
                vertex.u = fc, vertex.v = 1.0f - fr;
            } else if (rotation == 2) {
                vertex.u = 1.0f - fr, vertex.v = 1.0f - fc;
            } else {
                vertex.u = 1.0f - fc, vertex.v = fr;
            }
        }
    }
}

void QuadrantMesh::fill(const Source& source, int textureIndex, int rotation) {
    void* data = nullptr;
    if (FAILED(buffer_->Lock(0, 0, &data, 0))) return;  // the old vertices stay
    fillVertices(static_cast<QuadrantVertex*>(data), resources_.verticesPerSide(), source, textureIndex, rotation);
    buffer_->Unlock();
}

void QuadrantMesh::bind(IDirect3DIndexBuffer9* indices) {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetStreamSource(0, buffer_, 0, sizeof(QuadrantVertex));
    device->SetFVF(kFvf);
    device->SetIndices(indices);
}

void QuadrantMesh::drawSurface() {
    const int v = resources_.verticesPerSide();
    AbstractDX9Wrapper::instance()->applyWorldMatrix();
    bind(resources_.surface());
    // 2v² - 4 indices make 2v² - 6 triangles, the empty ones of the joins included: 12 for v = 3,
    // of which 8 are visible.
    AbstractDX9Wrapper::getDevice()->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, static_cast<UINT>(v * v), 0,
                                                             static_cast<UINT>(2 * v * v - 6));
}

// Leaves the world transform as the device has it, so the caller applies it first. Column and row
// run from 0 to v - 2. A row takes 2v + 2 indices with its join: for v = 3, cell (1, 1) starts at
// index 10 and uses vertices 4, 7, 5, 8.
void QuadrantMesh::drawCell(int column, int row) {
    const int v = resources_.verticesPerSide();
    bind(resources_.surface());
    AbstractDX9Wrapper::getDevice()->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, 0, 0, static_cast<UINT>(v * v),
                                                             static_cast<UINT>(2 * (column + row * (v + 1))), 2);
}

void QuadrantMesh::drawGrid(bool columnLine, bool rowLine) {
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const int v = resources_.verticesPerSide();
    const UINT vertices = static_cast<UINT>(v * v);
    const UINT edge = static_cast<UINT>(v - 1);
    framework->applyWorldMatrix();
    if (resources_.grid() != nullptr) {
        gridMaterial_.apply(D3DTOP_MODULATE);
        bind(resources_.grid());
        // v - 2 inner lines each way, of v - 1 pieces each: 480 for v = 17.
        device->DrawIndexedPrimitive(D3DPT_LINELIST, 0, 0, vertices, 0, edge * static_cast<UINT>(v - 2) * 2);
    }
    outlineMaterial_.apply(D3DTOP_MODULATE);
    bind(resources_.outlineBuffer());
    device->DrawIndexedPrimitive(D3DPT_LINESTRIP, 0, 0, vertices, 0, 4 * edge);
    // Leaves before the push, so pushes and pops stay balanced.
    if (!rowLine && !columnLine) return;
    framework->pushMatrix();
    framework->translate(0.0f, 0.1f, 0.0f);
    framework->applyWorldMatrix();
    resources_.lineMaterial().apply(D3DTOP_MODULATE);
    if (rowLine) {
        bind(resources_.firstRowBuffer());
        device->DrawIndexedPrimitive(D3DPT_LINESTRIP, 0, 0, vertices, 0, edge);
    }
    if (columnLine) {
        bind(resources_.firstColumnBuffer());
        device->DrawIndexedPrimitive(D3DPT_LINESTRIP, 0, 0, vertices, 0, edge);
    }
    // Restores the stack only; the device keeps the lifted transform until the next
    // applyWorldMatrix.
    framework->popMatrix();
}

}  // namespace QZCommonLib
