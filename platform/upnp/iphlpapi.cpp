// Adapters from getifaddrs(3); each adapter's gateway is that of its default
// route in the kernel's routing table, /proc/net/route.
#include "iphlpapi.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <net/route.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds the adapter list from the system's interfaces and routes. GetAdaptersInfo takes the
// interfaces from listAdapters, checks the caller's buffer against their number, and only then
// reads the routing table and joins the gateways by interface name. Nothing is kept between calls,
// so each call sees the network as it is at that moment.
struct Adapter {
    std::string name;
    in_addr address;
    in_addr mask;
};

void setText(IP_ADDRESS_STRING& text, in_addr address) {
    if (inet_ntop(AF_INET, &address, text.String, sizeof text.String) == nullptr) text.String[0] = '\0';
}

// Interface name -> gateway of its default route.
std::map<std::string, in_addr> defaultGateways() {
    std::map<std::string, in_addr> gateways;
    std::ifstream routes("/proc/net/route");
    std::string line;
    std::getline(routes, line);  // the column titles
    while (std::getline(routes, line)) {
        std::istringstream fields(line);
        std::string name;
        unsigned long destination = 0, gateway = 0, flags = 0;
        // A row "eth0 00000000 0102A8C0 0003" has destination 0 and the gateway flag set; on a
        // little-endian machine its gateway is 192.168.2.1. Rows that do not parse are skipped,
        // and the first default route of an interface wins.
        if (!(fields >> name >> std::hex >> destination >> gateway >> flags)) continue;
        // The table prints addresses as the in-memory (network order) word.
        if (destination == 0 && (flags & RTF_GATEWAY) != 0 && gateways.count(name) == 0)
            gateways[name] = in_addr{static_cast<in_addr_t>(gateway)};
    }
    return gateways;
}

std::vector<Adapter> listAdapters() {
    std::vector<Adapter> adapters;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return adapters;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface may be listed without an address, so the null check must come before the
        // family is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
        if ((entry->ifa_flags & IFF_UP) == 0 || (entry->ifa_flags & IFF_LOOPBACK) != 0) continue;
        bool known = false;
        for (const Adapter& adapter : adapters) known = known || adapter.name == entry->ifa_name;
        if (known) continue;  // its first address only
        Adapter adapter{entry->ifa_name, reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, {}};
        if (entry->ifa_netmask != nullptr)
            adapter.mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr;
        adapters.push_back(adapter);
    }
    freeifaddrs(list);
    return adapters;
}

}  // namespace

DWORD GetAdaptersInfo(PIP_ADAPTER_INFO adapters, PULONG size) {
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    const std::vector<Adapter> found = listAdapters();
    if (found.empty()) return ERROR_NO_DATA;
    const ULONG needed = static_cast<ULONG>(found.size() * sizeof(IP_ADAPTER_INFO));
    // Callers may ask for the size first, but the adapters are listed anew each time: one that
    // appears in between makes the second call overflow again.
    if (adapters == nullptr || *size < needed) {
        *size = needed;
        return ERROR_BUFFER_OVERFLOW;
    }
    const std::map<std::string, in_addr> gateways = defaultGateways();
    for (std::size_t i = 0; i < found.size(); ++i) {
        IP_ADAPTER_INFO& info = adapters[i];
        // Zeroing leaves the gateway text empty for an adapter that has no default route.
        std::memset(&info, 0, sizeof info);
        // The links point into the caller's own array, so they hold only while it stays in place.
        info.Next = i + 1 < found.size() ? &adapters[i + 1] : nullptr;
        setText(info.IpAddressList.IpAddress, found[i].address);
        setText(info.IpAddressList.IpMask, found[i].mask);
        const auto gateway = gateways.find(found[i].name);
        if (gateway != gateways.end()) setText(info.GatewayList.IpAddress, gateway->second);
    }
    return ERROR_SUCCESS;
}
