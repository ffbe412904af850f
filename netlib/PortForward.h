// The port-mapping object over the UPnP NAT interfaces and the IP helper.
// The program builds one at start-up and never asks it for a mapping, so COM
// is never touched at run time.
#pragma once

#include "netlib/IPortForward.h"

#include <natupnp.h>

#include <iphlpapi.h>

#include <string>

namespace QZNetLib {

class PortForward : public IPortForward {
public:
    // Why the last mapping attempt failed.
    enum Status {
        kNoFailure = 0,
        kInitializeFailed = 1,    // CoInitialize
        kCreateFailed = 2,        // CoCreateInstance of the NAT object
        kNoNatObject = 3,         // it succeeded but gave no object
        kCollectionFailed = 4,    // get_StaticPortMappingCollection
        kNoGateway = 5,           // it succeeded but gave no collection
    };

    // Stores the description given to every mapping; makes no COM call.
    explicit PortForward(const std::string& description);
    // Releases what a mapping attempt still holds.
    ~PortForward() override;
    PortForward(const PortForward&) = delete;
    PortForward& operator=(const PortForward&) = delete;

    bool isUsable() const override;
    IPv4Address addMapping(IPv4Address& local, bool advance, bool udp) override;
    std::string localAddress() override;

    // The address text that localAddress picks from an adapter list.
    static std::string pickAddress(const IP_ADAPTER_INFO* adapters);

private:
    void openNat();
    void closeNat();

    std::string description_;
    IUPnPNAT* nat_ = nullptr;
    IStaticPortMappingCollection* mappings_ = nullptr;
    bool comInitialized_ = false;
    int status_ = kNoFailure;
};

}  // namespace QZNetLib
