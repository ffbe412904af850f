// Win32 file handles and the current directory over POSIX, every name through
// nativePath.
#pragma once

#include "win32_types.h"

#define GENERIC_READ 0x80000000u
#define OPEN_EXISTING 3u

// The working directory (the program directory) as an absolute name in cp932.
// Returns its length without the terminating null; when the buffer is too
// small, nothing is written and the size needed (null included) is returned;
// 0 on failure.
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);

// Opens an existing file for reading (GENERIC_READ, OPEN_EXISTING): the only
// use the program makes of it. Other access or dispositions fail with
// ERROR_NOT_SUPPORTED. The share mode is not enforced (POSIX has no mandatory
// sharing); attributes and template are ignored. A folder fails with
// ERROR_ACCESS_DENIED, as on Windows without backup semantics, and so does a
// name outside the program directory. Free the handle with CloseHandle.
HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

// The file's times; any pointer may be null. The creation time is not kept by
// every Linux file system, so it is the last-write time, as FindFirstFileA gives.
BOOL GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime, LPFILETIME lastWriteTime);
