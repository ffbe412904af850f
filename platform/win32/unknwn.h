// COM basics (Windows <unknwn.h>): interface identifiers and IUnknown, the
// base of every COM-style object of the platform layer. Identifier values are
// the layer's own; code compares them only with the IID_ names.
#pragma once

#include "win32_types.h"

#include <cstring>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const GUID& REFIID;
typedef const GUID& REFCLSID;
typedef const GUID* LPCGUID;

inline bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

#define STDMETHODCALLTYPE
#define GUID_NULL (GUID{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}})

// Reference counted: AddRef and Release return the new count; the object is
// freed when it reaches 0. QueryInterface adds a reference to what it returns.
struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

// IID_IUnknown is the identity every object answers to.
inline constexpr IID IID_IUnknown = {0x00000001, 0x0000, 0x0000, {0, 0, 0, 0, 0, 0, 0, 0}};
