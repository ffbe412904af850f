// The port-mapping face: asks the Internet gateway to forward a port to this
// machine, and tells the machine's own address.
#pragma once

#include "netlib/IPv4Address.h"

#include <string>

namespace QZNetLib {

class IPortForward {
public:
    virtual ~IPortForward() = default;

    // False once a mapping attempt failed to reach a gateway; true before any.
    virtual bool isUsable() const = 0;
    // Forwards local's port (external and internal) of TCP, or of UDP when
    // udp is set, to local's address. While the gateway refuses, tries the
    // next 40 external ports; with advance the internal port moves along, and
    // local's port is changed in place. The external address and port, or
    // 0.0.0.0 port 0 on any failure (never throws for those).
    virtual IPv4Address addMapping(IPv4Address& local, bool advance, bool udp) = 0;
    // This machine's IPv4 address: that of the first adapter with a gateway,
    // else of the first adapter; empty when there is none.
    virtual std::string localAddress() = 0;
};

// Remembers the program's port-mapping object (not owned); null forgets it.
void setCurrentPortForward(IPortForward* portForward);

}  // namespace QZNetLib
