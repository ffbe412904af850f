// The UPnP NAT interfaces (Windows <natupnp.h>) as far as the port-mapping
// object uses them. The NAT object of this layer never searches the network:
// it answers that no UPnP gateway is present, so nothing is ever sent.
#pragma once

#include "oleauto.h"

#include <windows.h>

// One static port mapping of the gateway.
struct IStaticPortMapping : IUnknown {
    virtual HRESULT get_ExternalIPAddress(BSTR* address) = 0;
    virtual HRESULT get_ExternalPort(LONG* port) = 0;
    virtual HRESULT get_InternalPort(LONG* port) = 0;
    virtual HRESULT get_InternalClient(BSTR* client) = 0;
};

// The gateway's static port mappings.
struct IStaticPortMappingCollection : IUnknown {
    // Asks the gateway to forward externalPort of the protocol ("TCP" or
    // "UDP") to internalPort of internalClient; the new mapping comes back.
    virtual HRESULT Add(LONG externalPort, BSTR protocol, LONG internalPort, BSTR internalClient,
                        VARIANT_BOOL enabled, BSTR description, IStaticPortMapping** mapping) = 0;
};

struct IUPnPNAT : IUnknown {
    // S_OK with a null collection when no UPnP gateway answered.
    virtual HRESULT get_StaticPortMappingCollection(IStaticPortMappingCollection** collection) = 0;
};

// Defined beside the NAT class, whose registration they bring into the program.
extern const CLSID CLSID_UPnPNAT;
extern const IID IID_IUPnPNAT;
extern const IID IID_IStaticPortMappingCollection;
extern const IID IID_IStaticPortMapping;
