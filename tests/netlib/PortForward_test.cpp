/*
 * Checks how address text turns into four bytes and a port, and how a port-forwarding object
 * behaves when no gateway answers. The mapping test initialises COM itself before creating the
 * object, so the return codes of later CoInitialize calls show what the object left behind.
 * Adapter choice runs on a hand-linked list, while the local address is compared with what
 * getifaddrs reports for the machine.
 */
#include "netlib/PortForward.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <set>
#include <stdexcept>
#include <string>

using QZNetLib::IPv4Address;
using QZNetLib::PortForward;

namespace {

void expectAddress(const IPv4Address& a, int b0, int b1, int b2, int b3, int port) {
    EXPECT_EQ(a.bytes[0], b0);
    EXPECT_EQ(a.bytes[1], b1);
    EXPECT_EQ(a.bytes[2], b2);
    EXPECT_EQ(a.bytes[3], b3);
    EXPECT_EQ(a.port, port);
}

}  // namespace

TEST(IPv4Address, ParsesAddressesWithAndWithoutPort) {
    struct Case {
        const char* text;
        int b[4];
        int port;
    };
    // Missing bytes and a missing port become 0, and the empty text gives the zero address. A port
    // past 16 bits wraps instead of failing: 70000 - 65536 = 4464.
    const Case cases[] = {
        {"192.168.0.10:8080", {192, 168, 0, 10}, 8080},
        {"10.0.0.1", {10, 0, 0, 1}, 0},
        {"10.0", {10, 0, 0, 0}, 0},
        {"", {0, 0, 0, 0}, 0},
        {"255.255.255.255:65535", {255, 255, 255, 255}, 65535},
        {"1.2.3.4:70000", {1, 2, 3, 4}, 70000 & 0xFFFF},
        {"1.2.3.4:", {1, 2, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        expectAddress(IPv4Address::parse(c.text), c.b[0], c.b[1], c.b[2], c.b[3], c.port);
    }
}

TEST(IPv4Address, ABytePastItsRangeThrowsWithTheText) {
    // The last text is too large even for a 64-bit integer, so an overflowing conversion must also
    // surface as std::invalid_argument; an exception of an unrelated type would escape the catch
    // and fail the test.
    for (const char* text : {"10.0.300.1", "10.0.0.-1", "256.0.0.1:80", "99999999999999999999.1.1.1"}) {
        SCOPED_TRACE(text);
        try {
            IPv4Address::parse(text);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), std::string(text) + ":bad address value");
        }
    }
}

TEST(IPv4Address, TextLeavesThePortOut) {
    EXPECT_EQ(IPv4Address::parse("192.168.0.10:8080").toText(), "192.168.0.10");
    EXPECT_EQ(IPv4Address().toText(), "0.0.0.0");
}

// Without a UPnP gateway (this platform never finds one) a mapping fails
// with the zero address, the object is no longer usable, and COM is
// initialised and uninitialised exactly once.
TEST(PortForward, WithoutAGatewayMappingFailsCleanly) {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);  // the caller's own use of COM
    {
        PortForward forward("Corvantis");
        EXPECT_TRUE(forward.isUsable());
        IPv4Address local = IPv4Address::parse("192.168.0.10:5000");
        expectAddress(forward.addMapping(local, true, true), 0, 0, 0, 0, 0);
        EXPECT_FALSE(forward.isUsable());
        expectAddress(local, 192, 168, 0, 10, 5000);  // no retry was made
        expectAddress(forward.addMapping(local, false, false), 0, 0, 0, 0, 0);
    }
    // The caller's initialisation is still there: the object undid only its own.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // S_FALSE is a successful initialisation too and needs its own CoUninitialize, hence two
    // calls. The S_OK that follows proves the count reached zero.
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    CoUninitialize();
}

TEST(PortForward, PicksTheFirstAdapterWithAGatewayElseTheFirst) {
    // Zeroed entries have empty gateway strings and a null Next, which ends the list. The steps
    // build on each other: no gateway picks entry 0, a gateway on entry 2 picks that one, and
    // another on entry 1 wins by list order.
    IP_ADAPTER_INFO adapters[3] = {};
    adapters[0].Next = &adapters[1];
    adapters[1].Next = &adapters[2];
    std::strcpy(adapters[0].IpAddressList.IpAddress.String, "10.0.0.5");
    std::strcpy(adapters[1].IpAddressList.IpAddress.String, "192.168.1.20");
    std::strcpy(adapters[2].IpAddressList.IpAddress.String, "172.16.0.9");
    EXPECT_EQ(PortForward::pickAddress(adapters), "10.0.0.5");
    std::strcpy(adapters[2].GatewayList.IpAddress.String, "172.16.0.1");
    EXPECT_EQ(PortForward::pickAddress(adapters), "172.16.0.9");
    std::strcpy(adapters[1].GatewayList.IpAddress.String, "192.168.1.1");
    EXPECT_EQ(PortForward::pickAddress(adapters), "192.168.1.20");
    EXPECT_EQ(PortForward::pickAddress(nullptr), "");
}

TEST(PortForward, LocalAddressIsOneOfThisMachinesAddresses) {
    std::set<std::string> mine;
    ifaddrs* list = nullptr;
    ASSERT_EQ(getifaddrs(&list), 0);
    for (ifaddrs* e = list; e != nullptr; e = e->ifa_next) {
        // An interface may have no address at all, so the null test must come before the family is
        // read.
        if (e->ifa_addr == nullptr || e->ifa_addr->sa_family != AF_INET || (e->ifa_flags & IFF_LOOPBACK)) continue;
        char text[INET_ADDRSTRLEN];
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(e->ifa_addr)->sin_addr, text, sizeof text);
        mine.insert(text);
    }
    freeifaddrs(list);
    PortForward forward("Corvantis");
    const std::string address = forward.localAddress();
    // A machine with nothing but loopback is expected to yield the empty text.
    if (mine.empty())
        EXPECT_EQ(address, "");
    else
        EXPECT_EQ(mine.count(address), 1u) << address;
}
