/*
 * Checks three Windows services that a networked program calls: the UPnP port mapping object made
 * through COM, the list of network adapters, and the strings that carry text to automation
 * interfaces. The tests share no state, and the first one pairs its own COM start-up and
 * shut-down.
 */
#include <comutil.h>
#include <cp932.h>
#include <iphlpapi.h>
#include <natupnp.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <vector>

TEST(UPnPNAT, CreatedThroughCOMItReportsNoGateway) {
    IUPnPNAT* nat = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_UPnPNAT, nullptr, CLSCTX_ALL, IID_IUPnPNAT, reinterpret_cast<void**>(&nat)),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(nat, nullptr);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_UPnPNAT, nullptr, CLSCTX_ALL, IID_IUPnPNAT, reinterpret_cast<void**>(&nat)),
              S_OK);
    ASSERT_NE(nat, nullptr);
    // Any non-null value will do, as it is never dereferenced: it shows that the call itself
    // writes the null. Success with a null collection means no gateway, so callers have to check
    // the pointer as well as the result.
    IStaticPortMappingCollection* mappings = reinterpret_cast<IStaticPortMappingCollection*>(nat);  // not null
    EXPECT_EQ(nat->get_StaticPortMappingCollection(&mappings), S_OK);
    EXPECT_EQ(mappings, nullptr);
    void* other = nat;
    EXPECT_EQ(nat->QueryInterface(IID_IStaticPortMapping, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    // A count of 0 shows that the failed QueryInterface took no reference.
    EXPECT_EQ(nat->Release(), 0u);
    EXPECT_EQ(CoCreateInstance(IID_IUPnPNAT, nullptr, CLSCTX_ALL, IID_IUPnPNAT, &other), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_UPnPNAT, nullptr, CLSCTX_ALL, IID_IStaticPortMapping, &other), E_NOINTERFACE);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // Two calls, because the CoInitialize that returned S_FALSE counts too.
    CoUninitialize();
    CoUninitialize();
}

TEST(AdaptersInfo, SizeIsAskedFirstThenTheListIsFilled) {
    EXPECT_EQ(GetAdaptersInfo(nullptr, nullptr), ERROR_INVALID_PARAMETER);
    ULONG size = 0;
    const DWORD first = GetAdaptersInfo(nullptr, &size);
    if (first == ERROR_NO_DATA) GTEST_SKIP() << "no network adapter";
    ASSERT_EQ(first, ERROR_BUFFER_OVERFLOW);
    ASSERT_GE(size, sizeof(IP_ADAPTER_INFO));
    // The size is a whole number of records, one for each adapter, so the vector's length is also
    // the count expected at the end.
    std::vector<IP_ADAPTER_INFO> buffer(size / sizeof(IP_ADAPTER_INFO));
    // One byte short is enough to be refused, and the call then writes the needed size back.
    ULONG tooSmall = size - 1;
    EXPECT_EQ(GetAdaptersInfo(buffer.data(), &tooSmall), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(tooSmall, size);
    ASSERT_EQ(GetAdaptersInfo(buffer.data(), &size), ERROR_SUCCESS);
    int count = 0;
    for (const IP_ADAPTER_INFO* a = buffer.data(); a != nullptr; a = a->Next, ++count) {
        in_addr address, mask, gateway;
        EXPECT_EQ(inet_pton(AF_INET, a->IpAddressList.IpAddress.String, &address), 1) << a->IpAddressList.IpAddress.String;
        EXPECT_NE(std::strcmp(a->IpAddressList.IpAddress.String, "127.0.0.1"), 0);
        EXPECT_EQ(inet_pton(AF_INET, a->IpAddressList.IpMask.String, &mask), 1);
        // A default gateway lies in its adapter's own network.
        if (a->GatewayList.IpAddress.String[0] != '\0') {
            ASSERT_EQ(inet_pton(AF_INET, a->GatewayList.IpAddress.String, &gateway), 1);
            // Both sides are in network byte order, so they can be masked and compared without
            // conversion.
            EXPECT_EQ(gateway.s_addr & mask.s_addr, address.s_addr & mask.s_addr) << a->GatewayList.IpAddress.String;
        }
    }
    EXPECT_EQ(count, static_cast<int>(buffer.size()));
}

TEST(AutomationString, ProgramTextRoundTripsThroughWideCharacters) {
    const std::string cp932 = platform::utf8ToCp932("ポート転送 Corvantis");
    const _bstr_t text(cp932.c_str());
    // Counts wide characters, not bytes: five Japanese characters, a space and nine letters. In
    // code page 932 the same text takes 20 bytes.
    EXPECT_EQ(text.length(), 15u);
    EXPECT_EQ(static_cast<BSTR>(text)[0], L'\u30DD');
    EXPECT_EQ(std::string(static_cast<const char*>(text)), cp932);
    // With true the wrapper allocates its own string, so the pointers differ and each object frees
    // its own.
    const _bstr_t copy(static_cast<BSTR>(text), true);
    EXPECT_NE(static_cast<BSTR>(copy), static_cast<BSTR>(text));
    EXPECT_EQ(std::string(static_cast<const char*>(copy)), cp932);
    const _bstr_t none(static_cast<const char*>(nullptr));
    // The wide form of a null string stays null, but the narrow form is an empty string that can
    // be read.
    EXPECT_EQ(static_cast<BSTR>(none), nullptr);
    EXPECT_STREQ(static_cast<const char*>(none), "");
    BSTR withNull = SysAllocStringLen(L"a\0b", 3);
    EXPECT_EQ(SysStringLen(withNull), 3u);
    const _bstr_t owned(withNull, false);  // freed by owned
    // The length comes from the count stored with the string; a scan for the terminator would stop
    // after 1.
    EXPECT_EQ(owned.length(), 3u);
}
