// ID3DXBuffer over a byte vector.
#include "d3dx9buffer.h"

#include <com_object.h>

#include <new>
#include <vector>

namespace {

// Keeps a block of bytes behind the reference-counted ID3DXBuffer interface. D3DXCreateBuffer
// sizes the vector once and nothing here resizes it, so the pointer handed out stays good until
// the buffer is destroyed.
class Buffer final : public platform::ComObject<ID3DXBuffer> {
public:
    explicit Buffer(DWORD size) : bytes_(size) {}

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_ID3DXBuffer) return give<ID3DXBuffer>(this, object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    void* GetBufferPointer() override { return bytes_.empty() ? nullptr : bytes_.data(); }
    DWORD GetBufferSize() override { return static_cast<DWORD>(bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace

HRESULT D3DXCreateBuffer(DWORD size, LPD3DXBUFFER* buffer) {
    if (buffer == nullptr) return D3DERR_INVALIDCALL;
    *buffer = nullptr;
    // The vector's allocation can throw; caught here, it becomes a result code and *buffer stays
    // null.
    try {
        *buffer = new Buffer(size);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
