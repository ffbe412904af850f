// Vertex and index buffers: glGenBuffers, glBufferData, glBufferSubData.
#include "d3d9_buffer.h"

#include "d3d9_device.h"

#include <algorithm>
#include <cstring>

namespace platform::d3d9 {

// upload allocates the GL store with glBufferData only for an orphaned buffer or a full dirty
// range, so the initial range has to span the whole buffer.
BufferStore::BufferStore(UINT size) : bytes_(size) {
    dirtyEnd_ = size;  // the first upload sends the whole (zeroed) buffer
}

HRESULT BufferStore::lock(UINT offset, UINT size, void** data, DWORD flags) {
    if (data == nullptr) return D3DERR_INVALIDCALL;
    std::lock_guard<std::mutex> hold(mutex_);
    // One lock may be open at a time. Testing offset first keeps the subtractions below from
    // wrapping. In a buffer of 100 bytes, offset 60 with size 0 becomes 40 bytes, 60 to 100, while
    // size 41 is refused.
    if (lock_ != Lock::None || offset > bytes_.size()) return D3DERR_INVALIDCALL;
    if (size == 0) size = static_cast<UINT>(bytes_.size()) - offset;
    if (size > bytes_.size() - offset) return D3DERR_INVALIDCALL;
    lockBegin_ = offset;
    lockEnd_ = static_cast<size_t>(offset) + size;
    if (flags & D3DLOCK_READONLY) {
        lock_ = Lock::ReadOnly;
    } else if (flags & D3DLOCK_DISCARD) {
        // The old content is given up: its bytes are left as they were.
        lock_ = Lock::Discard;
        writing_.resize(bytes_.size());
        *data = writing_.data() + offset;
        return D3D_OK;
    } else {
        lock_ = Lock::InPlace;
        // Marked at the lock already: upload leaves the range pending while the lock is held, so
        // it is sent at the first use after the unlock.
        markDirty(lockBegin_, lockEnd_);
    }
    *data = bytes_.data() + offset;
    return D3D_OK;
}

HRESULT BufferStore::unlock() {
    std::lock_guard<std::mutex> hold(mutex_);
    if (lock_ == Lock::None) return D3DERR_INVALIDCALL;
    if (lock_ == Lock::Discard) {
        // The swap exchanges storage without copying bytes. Until here the writer touched only
        // writing_, so an upload on the other thread could read bytes_ undisturbed.
        bytes_.swap(writing_);
        orphan_ = true;
        markDirty(lockBegin_, lockEnd_);
    }
    lock_ = Lock::None;
    return D3D_OK;
}

// Equal ends mean that nothing is pending. Otherwise one range covers both: 0 to 16 joined with 64
// to 80 gives 0 to 80, unchanged bytes between them included.
void BufferStore::markDirty(size_t begin, size_t end) {
    if (dirtyBegin_ == dirtyEnd_) {
        dirtyBegin_ = begin;
        dirtyEnd_ = end;
    } else {
        dirtyBegin_ = std::min(dirtyBegin_, begin);
        dirtyEnd_ = std::max(dirtyEnd_, end);
    }
}

GLuint BufferStore::upload(Device& device, GLenum target) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!created_) {
        D3DGL(glGenBuffers(1, &name_));
        created_ = true;
    }
    // Nothing is bound on this path, so a caller cannot count on target holding the buffer
    // afterwards.
    if (lock_ == Lock::InPlace || dirtyBegin_ == dirtyEnd_) return name_;
    GlState& gl = device.gl();
    if (target == GL_ARRAY_BUFFER) gl.bindArrayBuffer(name_);
    else gl.bindElementBuffer(name_);
    if (orphan_ || dirtyEnd_ - dirtyBegin_ == bytes_.size()) {
        // A fresh store lets the driver keep drawing from the old one.
        D3DGL(glBufferData(target, static_cast<GLsizeiptr>(bytes_.size()), nullptr, GL_DYNAMIC_DRAW));
    }
    D3DGL(glBufferSubData(target, static_cast<GLintptr>(dirtyBegin_), static_cast<GLsizeiptr>(dirtyEnd_ - dirtyBegin_),
                          bytes_.data() + dirtyBegin_));
    // Cleared under the mutex that lock also takes, so a range marked on another thread is either
    // sent here or kept for the next upload.
    dirtyBegin_ = dirtyEnd_ = 0;
    orphan_ = false;
    return name_;
}

void BufferStore::retire(Device& device) {
    // A buffer that was never used in a draw has no GL name to give back.
    if (created_) device.retire(Device::GlObject::Buffer, name_);
}

// ---------------------------------------------------------------- vertex buffers

VertexBuffer::VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : DeviceResource(device, Holder::Application), store_(length), usage_(usage), fvf_(fvf), pool_(pool) {}

// The last reference may be dropped on any thread; Device::retire queues the name when that is not
// the GL thread.
VertexBuffer::~VertexBuffer() { store_.retire(*device_); }

HRESULT VertexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    return store_.lock(offset, size, data, flags);
}

HRESULT VertexBuffer::Unlock() { return store_.unlock(); }

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage_, pool_, store_.size(), fvf_};
    return D3D_OK;
}

// ---------------------------------------------------------------- index buffers

IndexBuffer::IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : DeviceResource(device, Holder::Application), store_(length), usage_(usage), format_(format), pool_(pool) {}

IndexBuffer::~IndexBuffer() { store_.retire(*device_); }

HRESULT IndexBuffer::Lock(UINT offset, UINT size, void** data, DWORD flags) {
    return store_.lock(offset, size, data, flags);
}

HRESULT IndexBuffer::Unlock() { return store_.unlock(); }

HRESULT IndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = {format_, D3DRTYPE_INDEXBUFFER, usage_, pool_, store_.size()};
    return D3D_OK;
}

}  // namespace platform::d3d9
