// The two reference counts of resources.
#include "d3d9_resource.h"

#include "d3d9_device.h"

namespace platform::d3d9 {

IDirect3DDevice9* deviceInterface(Device* device) { return device; }

Resource::Resource(Device* device, Holder holder)
    : device_(device), counted_(this), counts_(holder == Holder::Application ? kPublic : kDevice) {
    if (holder == Holder::Application) device_->AddRef();
}

Resource::Resource(Resource& owner) : device_(owner.device_), counted_(&owner), counts_(0) {}

void Resource::bind() { counted_->counts_.fetch_add(kDevice, std::memory_order_relaxed); }

void Resource::unbind() {
    Resource* counted = counted_;
    if (counted->counts_.fetch_sub(kDevice, std::memory_order_acq_rel) == kDevice) delete counted;
}

ULONG Resource::addPublic() {
    const uint64_t before = counted_->counts_.fetch_add(kPublic, std::memory_order_relaxed);
    // Handed out again by the device (GetTexture, GetBackBuffer...): it holds
    // the device once more.
    if (publicPart(before) == 0) device_->AddRef();
    return publicPart(before) + 1;
}

ULONG Resource::releasePublic() {
    Resource* counted = counted_;
    Device* device = device_;
    const uint64_t left = counted->counts_.fetch_sub(kPublic, std::memory_order_acq_rel) - kPublic;
    if (publicPart(left) != 0) return publicPart(left);
    // The last public reference: the resource goes now if nothing binds it
    // (its GL objects are retired through the device, which is still held),
    // then lets go of the device. Nothing of this object is touched after.
    if (left == 0) delete counted;
    device->Release();
    return 0;
}

}  // namespace platform::d3d9
