// Automation strings and booleans (Windows <oleauto.h>) as the UPnP
// interfaces pass them.
#pragma once

#include <windows.h>

// Wide characters of this platform (32-bit code points), not UTF-16: no code
// above the layer depends on the width.
typedef WCHAR OLECHAR;
typedef OLECHAR* BSTR;

typedef short VARIANT_BOOL;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

// A new string holding a copy of text (null for null text); freed with
// SysFreeString. The length is kept in front of the characters, so a string
// may contain null characters.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
// Characters in the string, 0 for null.
UINT SysStringLen(BSTR text);
