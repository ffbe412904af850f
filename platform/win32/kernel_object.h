// Inside of the layer's kernel objects: the common base every HANDLE of the
// layer points to. Not for code above the platform layer.
#pragma once

#include "win32_types.h"

#include <atomic>
#include <cstdint>

namespace platform::win32 {

class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    // Waits until the object is signalled or the time runs out (INFINITE:
    // never). Returns WAIT_OBJECT_0 or WAIT_TIMEOUT.
    virtual DWORD wait(DWORD milliseconds) = 0;

    void addRef() { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            magic_ = 0;
            delete this;
        }
    }
    // The object a handle names, or null when the handle is not one of ours
    // (null, INVALID_HANDLE_VALUE, or an object already freed and reused).
    static KernelObject* fromHandle(HANDLE handle);

protected:
    virtual ~KernelObject() = default;

private:
    static constexpr uint32_t kMagic = 0x4B4F424Au;
    uint32_t magic_ = kMagic;
    std::atomic<int> refs_{1};
};

}  // namespace platform::win32
