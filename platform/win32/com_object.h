// Inside of the layer's COM-style objects: the reference count shared by every
// interface an object implements. Not for code above the platform layer.
#pragma once

#include "unknwn.h"

#include <atomic>

namespace platform {

// An object implementing the given interfaces (each derived from IUnknown)
// with one reference count; it starts at 1 and the object deletes itself
// when the count reaches 0. The object still answers QueryInterface itself.
template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

protected:
    ~ComObject() override = default;

    // Hands out this object as one of its interfaces, with a reference.
    template <class Interface>
    HRESULT give(Interface* self, void** object) {
        self->AddRef();
        *object = self;
        return S_OK;
    }

private:
    std::atomic<ULONG> refs_{1};
};

// A class factory for registerComClass: a new Class asked for the interface
// (Interface is the base through which Class reaches IUnknown).
template <class Class, class Interface>
HRESULT createComObject(REFIID iid, void** object) {
    Interface* made = new Class();
    const HRESULT result = made->QueryInterface(iid, object);
    made->Release();
    return result;
}

}  // namespace platform
