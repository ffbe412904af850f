/*
 * Makes the managed four-vertex buffer of a billboard and writes texture coordinates into it;
 * failures are thrown as string literals, to be caught as const char*. The positions stay
 * unwritten here, so the owner must fill them before drawing.
 */
#include "commonlib/render/Billboard3D.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

namespace QZCommonLib {

Billboard3DWithD3DBuffer::Billboard3DWithD3DBuffer() {
    initBuffer();
    setUV(0.0f, 0.0f, 1.0f, 1.0f);
}

Billboard3DWithD3DBuffer::~Billboard3DWithD3DBuffer() {
    if (buffer_) buffer_->Release();
}

void Billboard3DWithD3DBuffer::initBuffer() {
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    if (FAILED(device->CreateVertexBuffer(4 * sizeof(Vertex), D3DUSAGE_WRITEONLY, kFvf, D3DPOOL_MANAGED, &buffer_,
                                          nullptr))) {
        buffer_ = nullptr;
        throw "Billboard3DWithD3DBuffer::initbuff,CreateVertexBuffer";
    }
}

void Billboard3DWithD3DBuffer::setUV(float u0, float v0, float u1, float v1) {
    if (!buffer_) initBuffer();
    void* bytes = nullptr;
    // Offset 0 and size 0 lock the whole buffer; without the discard flag the owner's positions
    // survive the write.
    if (FAILED(buffer_->Lock(0, 0, &bytes, 0))) throw "Billboard3DWithD3DBuffer::draw,Lock";
    Vertex* vertices = static_cast<Vertex*>(bytes);
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].u = uv[i][0];
        vertices[i].v = uv[i][1];
    }
    buffer_->Unlock();
}

}  // namespace QZCommonLib
