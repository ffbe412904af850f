// Inside of the device layer: vertex and index buffers. Each keeps a copy in
// memory that Lock hands out on any thread; the main thread uploads what
// changed at the buffer's next use. Not for code above the platform layer.
#pragma once

#include "d3d9_resource.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::d3d9 {

// The memory copy and GL buffer shared by both buffer kinds. A discarding
// lock writes into a second copy that takes the first one's place at the
// unlock, so the main thread always has a whole image to upload; other
// locks write in place.
class BufferStore {
public:
    explicit BufferStore(UINT size);

    HRESULT lock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT unlock();
    UINT size() const { return static_cast<UINT>(bytes_.size()); }

    // GL thread: the GL buffer with the pending changes uploaded (glGenBuffers,
    // glBufferData to create or orphan, glBufferSubData for the changed range,
    // bound to target for that). While an in-place lock is held the draw uses what GL
    // holds; a discarding lock in progress does not hold the upload back.
    GLuint upload(Device& device, GLenum target);
    void retire(Device& device);

private:
    enum class Lock { None, ReadOnly, InPlace, Discard };

    void markDirty(size_t begin, size_t end);

    std::mutex mutex_;
    std::vector<uint8_t> bytes_;    // the image the next upload sends
    std::vector<uint8_t> writing_;  // what a discarding lock writes
    Lock lock_ = Lock::None;
    size_t lockBegin_ = 0;
    size_t lockEnd_ = 0;
    size_t dirtyBegin_ = 0;
    size_t dirtyEnd_ = 0;
    bool orphan_ = false;
    bool created_ = false;
    GLuint name_ = 0;
};

class VertexBuffer : public DeviceResource<IDirect3DVertexBuffer9> {
public:
    VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return DeviceResource::GetDevice(device); }

    BufferStore& store() { return store_; }

private:
    ~VertexBuffer() override;

    BufferStore store_;
    DWORD usage_;
    DWORD fvf_;
    D3DPOOL pool_;
};

class IndexBuffer : public DeviceResource<IDirect3DIndexBuffer9> {
public:
    IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool);

    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return DeviceResource::GetDevice(device); }

    BufferStore& store() { return store_; }
    D3DFORMAT format() const { return format_; }

private:
    ~IndexBuffer() override;

    BufferStore store_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
};

}  // namespace platform::d3d9
