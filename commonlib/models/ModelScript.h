// Helpers shared by the two model script readers (".gds" and ".lod").
#pragma once

#include "commonlib/resources/TextScanner.h"

#include <string>

namespace QZCommonLib {

// Drive and directory of path, ending with its separator (empty for a bare
// file name).
std::string scriptDirectory(const std::string& path);

// Throws "<prefix>:<current token> : <line>" as a const char*. The text lives
// in a buffer of the calling thread, valid until its next script error.
[[noreturn]] void throwScriptError(const char* prefix, const TextScanner& scanner);

// Throws std::runtime_error "ファイルがありません:'<path>'\n" (cp932).
[[noreturn]] void throwMissingScript(const std::string& path);

}  // namespace QZCommonLib
