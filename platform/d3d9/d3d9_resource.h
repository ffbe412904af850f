// Inside of the device layer: the base of every resource. A resource keeps its
// device alive, as in Direct3D, so it may be released after the device. Not
// for code above the platform layer.
#pragma once

#include "d3d9.h"

#include <com_object.h>

namespace platform::d3d9 {

class Device;

// Adds a reference to a device given as its interface.
void retainDevice(Device* device);
void releaseDevice(Device* device);
IDirect3DDevice9* deviceInterface(Device* device);

template <class Interface>
class DeviceResource : public ComObject<Interface> {
public:
    // holdDevice false is for the objects the device owns itself (its back
    // buffer and depth surface), which must not keep it alive.
    DeviceResource(Device* device, bool holdDevice) : device_(device), holdsDevice_(holdDevice) {
        if (holdsDevice_) retainDevice(device_);
    }

    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == IID_IUnknown) return this->give(static_cast<Interface*>(this), object);
        *object = nullptr;
        return E_NOINTERFACE;
    }

    HRESULT GetDevice(IDirect3DDevice9** device) {
        if (device == nullptr) return D3DERR_INVALIDCALL;
        *device = deviceInterface(device_);
        (*device)->AddRef();
        return D3D_OK;
    }

    Device* device() const { return device_; }

protected:
    ~DeviceResource() override {
        if (holdsDevice_) releaseDevice(device_);
    }

    Device* device_;

private:
    bool holdsDevice_;
};

}  // namespace platform::d3d9
