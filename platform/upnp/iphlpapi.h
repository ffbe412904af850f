// The IP helper's adapter list (Windows <iphlpapi.h>) as far as the program
// reads it: per adapter its first IPv4 address with its mask and its gateway.
#pragma once

#include <windows.h>

#define ERROR_BUFFER_OVERFLOW 111u
#define ERROR_NO_DATA 232u

struct IP_ADDRESS_STRING {
    char String[4 * 4];  // dotted decimal, null-terminated
};
typedef IP_ADDRESS_STRING IP_MASK_STRING;

struct IP_ADDR_STRING {
    IP_ADDR_STRING* Next;
    IP_ADDRESS_STRING IpAddress;
    IP_MASK_STRING IpMask;
    DWORD Context;
};

struct IP_ADAPTER_INFO {
    IP_ADAPTER_INFO* Next;
    IP_ADDR_STRING IpAddressList;
    IP_ADDR_STRING GatewayList;  // empty text when the adapter has no gateway
};
typedef IP_ADAPTER_INFO* PIP_ADAPTER_INFO;
typedef ULONG* PULONG;

// Fills the caller's buffer with the list of adapters (every interface that is
// up, has an IPv4 address and is not the loopback), linked through Next.
// ERROR_BUFFER_OVERFLOW with the needed size in *size when the buffer is null
// or too small; ERROR_NO_DATA when there is no adapter; ERROR_INVALID_PARAMETER
// for a null size.
DWORD GetAdaptersInfo(PIP_ADAPTER_INFO adapters, PULONG size);
