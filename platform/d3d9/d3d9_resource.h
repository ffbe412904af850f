// Inside of the device layer: the life of every resource, as Direct3D has it.
// A resource counts two kinds of reference. The public ones are what AddRef
// and Release count and return; while there is one, the resource holds one
// reference to its device (so it may be released after the device). The
// device's own ones are its bindings (a bound stream, texture, target...) and
// its ownership of the objects it makes for itself (back buffer, automatic
// depth surface, the declarations of FVF codes): they keep the resource's
// memory only, so a bound resource never keeps its device alive. The resource
// is destroyed when neither kind is left. Not for code above the platform
// layer.
#pragma once

#include "d3d9.h"

#include <atomic>
#include <cstdint>

namespace platform::d3d9 {

class Device;

IDirect3DDevice9* deviceInterface(Device* device);

class Resource {
public:
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    // Who holds the first reference: the application (a public one) or the
    // device (an object it owns, public count 0 until handed out).
    enum class Holder { Application, Device };

    Device* device() const { return device_; }

    // The device's own references (may run on any thread, as Release may).
    void bind();
    void unbind();

protected:
    Resource(Device* device, Holder holder);
    // A part of another resource (a texture's level): every reference to it
    // is one to the owner, which destroys its parts itself.
    explicit Resource(Resource& owner);
    virtual ~Resource() = default;

    // The public count after the change.
    ULONG addPublic();
    ULONG releasePublic();

    Device* device_;

private:
    static constexpr uint64_t kPublic = 1;
    static constexpr uint64_t kDevice = uint64_t{1} << 32;
    static ULONG publicPart(uint64_t counts) { return static_cast<ULONG>(counts & (kDevice - 1)); }

    Resource* counted_;  // this, or the owner of a part
    // Public references in the low half, the device's in the high half: one
    // atomic word, so that exactly one of a last Release and a last unbind
    // racing on two threads sees both reach 0.
    std::atomic<uint64_t> counts_;
};

template <class Interface>
class DeviceResource : public Interface, public Resource {
public:
    DeviceResource(Device* device, Holder holder) : Resource(device, holder) {}
    explicit DeviceResource(Resource& owner) : Resource(owner) {}

    ULONG AddRef() override { return addPublic(); }
    ULONG Release() override { return releasePublic(); }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT GetDevice(IDirect3DDevice9** device) {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = deviceInterface(device_);
        (*device)->AddRef();
        return D3D_OK;
    }
};

}  // namespace platform::d3d9
