// Reading INI files (Windows GetPrivateProfileSectionA), every name through
// nativePath. Text stays in the file's bytes (cp932).
#pragma once

#include "win32_types.h"

#include <string_view>

// Copies the lines of section appName of the file (the first section of that
// name, compared without ASCII case) into buffer as "key=value" strings, each
// ending in a zero byte, with one more zero byte after the last. Blank lines
// and ';' comments are left out; spaces around a line and around its first
// '=' are dropped; a line without '=' is copied as it stands. Returns the
// bytes written without the final zero; when the lines do not fit, as many as
// fit and size - 2. A missing file or section gives 0 and an empty buffer.
DWORD GetPrivateProfileSectionA(LPCSTR appName, LPSTR buffer, DWORD size, LPCSTR fileName);

namespace platform {

// The same over the text of a file already in memory.
DWORD profileSection(std::string_view text, std::string_view section, char* buffer, DWORD size);

}  // namespace platform
