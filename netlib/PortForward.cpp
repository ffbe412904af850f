/*
 * Asks a UPnP gateway for an external port and returns the external address, or finds the address
 * of a local adapter. addMapping runs a whole attempt on its own: openNat starts COM and fetches
 * the mapping collection, Add is tried port by port, and closeNat releases everything before each
 * return. status_ keeps the outcome of openNat, so isUsable speaks of the last COM set-up and not
 * of a refused port. localAddress works from the IP helper's adapter list and needs no COM.
 */
#include "netlib/PortForward.h"

#include <comutil.h>
#include <objbase.h>

#include <cstring>
#include <vector>

namespace QZNetLib {

namespace {

IPortForward* currentPortForward = nullptr;

// Further external ports tried after the first is refused.
constexpr int kRetries = 40;

// The length is bounded by the array, so a text that fills it without a terminating null is still
// read within it.
std::string addressText(const IP_ADDRESS_STRING& address) {
    return std::string(address.String, strnlen(address.String, sizeof address.String));
}

}  // namespace

void setCurrentPortForward(IPortForward* portForward) { currentPortForward = portForward; }

PortForward::PortForward(const std::string& description) : description_(description) {}

PortForward::~PortForward() { closeNat(); }

bool PortForward::isUsable() const { return status_ == kNoFailure; }

// ---------------------------------------------------------------- the NAT

void PortForward::openNat() {
    status_ = kNoFailure;
    if (FAILED(CoInitialize(nullptr))) {
        status_ = kInitializeFailed;
        return;
    }
    // Set only after success, because a failed CoInitialize must not be matched by CoUninitialize.
    comInitialized_ = true;
    if (FAILED(CoCreateInstance(CLSID_UPnPNAT, nullptr, CLSCTX_ALL, IID_IUPnPNAT, reinterpret_cast<void**>(&nat_)))) {
        status_ = kCreateFailed;
    } else if (nat_ == nullptr) {
        status_ = kNoNatObject;
    } else if (FAILED(nat_->get_StaticPortMappingCollection(&mappings_))) {
        status_ = kCollectionFailed;
    } else if (mappings_ == nullptr) {
        status_ = kNoGateway;
    }
}

// The interfaces go before CoUninitialize, which may unload the code behind them. The cleared
// members make a second call, such as the destructor's, do nothing.
void PortForward::closeNat() {
    if (mappings_ != nullptr) {
        mappings_->Release();
        mappings_ = nullptr;
    }
    if (nat_ != nullptr) {
        nat_->Release();
        nat_ = nullptr;
    }
    if (comInitialized_) {
        CoUninitialize();
        comInitialized_ = false;
    }
}

// ---------------------------------------------------------------- mapping

IPv4Address PortForward::addMapping(IPv4Address& local, bool advance, bool udp) {
    openNat();
    if (!isUsable()) {
        closeNat();
        return IPv4Address();
    }
    const _bstr_t client(local.toText().c_str());
    const _bstr_t description(description_.c_str());
    const _bstr_t protocol(udp ? "UDP" : "TCP");
    // With local.port 5000 the tries run from external port 5000 to 5040. With advance, local.port
    // moves along and the caller sees the change; without it, each external port leads to the same
    // local one.
    LONG external = local.port;
    IStaticPortMapping* mapping = nullptr;
    HRESULT result =
        mappings_->Add(external, protocol, local.port, client, VARIANT_TRUE, description, &mapping);
    // A success without a mapping is no mapping either.
    for (int retry = 0; (FAILED(result) || mapping == nullptr) && retry < kRetries; ++retry) {
        ++external;
        if (advance) ++local.port;
        result = mappings_->Add(external, protocol, local.port, client, VARIANT_TRUE, description, &mapping);
    }
    if (FAILED(result) || mapping == nullptr) {
        closeNat();
        return IPv4Address();
    }
    BSTR address = nullptr;
    LONG port = 0;
    mapping->get_ExternalIPAddress(&address);
    mapping->get_ExternalPort(&port);
    // The false hands the BSTR over without a copy, so externalAddress frees it.
    const _bstr_t externalAddress(address, false);
    const std::string text = std::string(static_cast<const char*>(externalAddress)) + ":" + std::to_string(port);
    mapping->Release();
    closeNat();
    return IPv4Address::parse(text);
}

// ---------------------------------------------------------------- local address

std::string PortForward::localAddress() {
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW) return std::string();
    std::vector<IP_ADAPTER_INFO> adapters(size / sizeof(IP_ADAPTER_INFO) + 1);
    size = static_cast<ULONG>(adapters.size() * sizeof(IP_ADAPTER_INFO));
    if (GetAdaptersInfo(adapters.data(), &size) != ERROR_SUCCESS) return std::string();
    return pickAddress(adapters.data());
}

std::string PortForward::pickAddress(const IP_ADAPTER_INFO* adapters) {
    if (adapters == nullptr) return std::string();
    for (const IP_ADAPTER_INFO* adapter = adapters; adapter != nullptr; adapter = adapter->Next)
        if (!addressText(adapter->GatewayList.IpAddress).empty()) return addressText(adapter->IpAddressList.IpAddress);
    return addressText(adapters->IpAddressList.IpAddress);
}

}  // namespace QZNetLib
