// Code-page conversions of the Win32 interface: the program's text (the ANSI
// code page, cp932 here) or UTF-8 to and from wide text. Wide characters are
// wchar_t holding Unicode code points.
#pragma once

#include "win32_types.h"

typedef wchar_t WCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;

#define CP_ACP 0u
#define CP_UTF8 65001u
#define ERROR_INSUFFICIENT_BUFFER 122u

// Converts sourceLength bytes (-1: up to and including the terminating null)
// to wide characters. With targetLength 0 returns the count needed; else
// writes them and returns the count written, or 0 with
// ERROR_INSUFFICIENT_BUFFER when they do not fit. Bytes that do not convert
// become '?'. Other code pages fail with ERROR_INVALID_PARAMETER.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR target,
                        int targetLength);
// The reverse; characters cp932 lacks become '?' (defaultChar and
// usedDefaultChar are ignored).
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR target,
                        int targetLength, LPCSTR defaultChar, LPBOOL usedDefaultChar);
