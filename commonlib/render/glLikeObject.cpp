/*
 * Collects vertices in a list and turns it into a managed vertex buffer that is drawn with one
 * call. begin() drops the old geometry, the setters change a current vertex that vertex() copies
 * into the list, and end() uploads the list and empties it. From then on draw() and recolor() work
 * on the buffer alone, and do nothing without one.
 */
#include "commonlib/render/glLikeObject.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"

#include <cstddef>
#include <cstring>

namespace QZCommonLib {

namespace {

// Bytes of a vertex without its texture coordinate.
constexpr UINT kPlainStride = 28;

}  // namespace

glLikeObject::glLikeObject(bool textured)
    : fvf_(textured ? kTexturedFvf : kPlainFvf),
      stride_(textured ? sizeof(Vertex) : kPlainStride) {}

glLikeObject::~glLikeObject() {
    releaseBuffer();
}

// Clearing the pointer lets begin(), end() and the destructor call this in any order.
void glLikeObject::releaseBuffer() {
    if (buffer_) buffer_->Release();
    buffer_ = nullptr;
}

void glLikeObject::begin(D3DPRIMITIVETYPE type) {
    vertices_.clear();
    releaseBuffer();
    type_ = type;
}

void glLikeObject::color(int r, int g, int b, int a) {
    // Alpha needs no mask, as the shift drops its higher bits; the others are cut to 8 bits, so
    // 256 becomes 0.
    current_.colour = static_cast<D3DCOLOR>(a) << 24 | static_cast<D3DCOLOR>(r & 0xFF) << 16 |
                      static_cast<D3DCOLOR>(g & 0xFF) << 8 | static_cast<D3DCOLOR>(b & 0xFF);
}

void glLikeObject::texCoord(float u, float v) {
    current_.u = u;
    current_.v = v;
}

void glLikeObject::normal(float x, float y, float z) {
    current_.nx = x;
    current_.ny = y;
    current_.nz = z;
}

void glLikeObject::vertex(float x, float y, float z) {
    current_.x = x;
    current_.y = y;
    current_.z = z;
    // Colour, normal and texture coordinate stay for the next vertex, and begin() does not reset
    // them either.
    vertices_.push_back(current_);
}

void glLikeObject::end() {
    // Signed, so that an empty strip gives a negative count and takes the early return instead of
    // a huge unsigned one.
    const int64_t n = static_cast<int64_t>(vertices_.size());
    int64_t count, used;
    switch (type_) {
    case D3DPT_LINELIST:
        count = n / 2;
        used = 2 * count;
        break;
    case D3DPT_LINESTRIP:
        count = n - 1;
        used = n;
        break;
    case D3DPT_TRIANGLELIST:
        // Seven vertices give 2 triangles and 6 used vertices; the seventh is uploaded but neither
        // drawn nor recoloured.
        count = n / 3;
        used = 3 * count;
        break;
    default:
        count = n - 2;
        used = n;
        break;
    }
    if (count <= 0) {
        primitiveCount_ = 0;
        return;
    }
    releaseBuffer();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    const UINT length = stride_ * static_cast<UINT>(n);
    IDirect3DVertexBuffer9* buffer = nullptr;
    if (FAILED(device->CreateVertexBuffer(length, D3DUSAGE_WRITEONLY, fvf_, D3DPOOL_MANAGED, &buffer, nullptr)))
        throw "glLikeObject::end,CreateVertexBuffer";
    void* bytes = nullptr;
    if (FAILED(buffer->Lock(0, 0, &bytes, 0))) {
        buffer->Release();
        throw "glLikeObject::end,CreateVertexBuffer";
    }
    // Plain objects copy just the first 28 of the 36 bytes, leaving out u and v; their vertex 2
    // starts at byte 56.
    for (size_t i = 0; i < vertices_.size(); ++i)
        std::memcpy(static_cast<uint8_t*>(bytes) + i * stride_, &vertices_[i], stride_);
    buffer->Unlock();
    buffer_ = buffer;
    primitiveCount_ = static_cast<UINT>(count);
    vertexCount_ = static_cast<UINT>(used);
    vertices_.clear();
    vertices_.shrink_to_fit();
}

void glLikeObject::draw() {
    if (!buffer_) return;
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    device->SetStreamSource(0, buffer_, 0, stride_);
    device->SetFVF(fvf_);
    device->DrawPrimitive(type_, 0, primitiveCount_);
}

void glLikeObject::recolor(D3DCOLOR argb) {
    if (!buffer_) return;
    void* bytes = nullptr;
    if (FAILED(buffer_->Lock(0, 0, &bytes, 0))) return;
    for (UINT i = 0; i < vertexCount_; ++i)
        std::memcpy(static_cast<uint8_t*>(bytes) + static_cast<size_t>(i) * stride_ + offsetof(Vertex, colour), &argb,
                    sizeof argb);
    buffer_->Unlock();
}

}  // namespace QZCommonLib
