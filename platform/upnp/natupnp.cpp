// The UPnP NAT class of the layer, registered for CoCreateInstance.
#include "natupnp.h"

#include <com_object.h>
#include <objbase.h>

const CLSID CLSID_UPnPNAT = {0x55504e01, 0, 0, {'n', 'a', 't', 0, 0, 0, 0, 0}};
const IID IID_IUPnPNAT = {0x55504e02, 0, 0, {'n', 'a', 't', 0, 0, 0, 0, 0}};
const IID IID_IStaticPortMappingCollection = {0x55504e03, 0, 0, {'s', 'p', 'm', 'c', 0, 0, 0, 0}};
const IID IID_IStaticPortMapping = {0x55504e04, 0, 0, {'s', 'p', 'm', 0, 0, 0, 0, 0}};

namespace {

// No gateway discovery is made (it would multicast on the local network), so
// the answer is always the one for a network without a UPnP gateway.
class UPnPNAT final : public platform::ComObject<IUPnPNAT> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown || iid == IID_IUPnPNAT) return give<IUPnPNAT>(this, object);
        return E_NOINTERFACE;
    }
    HRESULT get_StaticPortMappingCollection(IStaticPortMappingCollection** collection) override {
        if (collection == nullptr) return E_POINTER;
        *collection = nullptr;
        return S_OK;
    }
};

[[maybe_unused]] const bool registered =
    (platform::registerComClass(CLSID_UPnPNAT, platform::createComObject<UPnPNAT, IUPnPNAT>), true);

}  // namespace
