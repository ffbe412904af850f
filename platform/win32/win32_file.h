// Win32 file-system services over POSIX, every name through nativePath.
#pragma once

#include "win32_types.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAA* LPWIN32_FIND_DATAA;

// Lists the entries of a folder that match the pattern of the last component
// ('?' and '*', letter case ignored), "." and ".." included when they match,
// names in cp932. INVALID_HANDLE_VALUE when nothing matches or the folder
// cannot be read. Free the handle with FindClose.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData);
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA findData);
BOOL FindClose(HANDLE find);

// Seconds since 1601 in 100 ns steps, as Windows keeps file times.
FILETIME fileTimeFromUnix(long long seconds, long nanoseconds);
