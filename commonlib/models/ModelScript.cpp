/*
 * Splits script paths and builds the error texts that the script readers throw.
 */
#include "commonlib/models/ModelScript.h"

#include <cp932.h>
#include <io.h>

#include <cstdio>
#include <stdexcept>

namespace QZCommonLib {

std::string scriptDirectory(const std::string& path) {
    char drive[_MAX_DRIVE], dir[_MAX_DIR];
    _splitpath(path.c_str(), drive, dir, nullptr, nullptr);
    return std::string(drive) + dir;
}

void throwScriptError(const char* prefix, const TextScanner& scanner) {
    // Models load on more than one thread: one buffer per thread.
    thread_local char message[512];
    // Text beyond 511 characters is cut, and the terminating NUL is always written.
    std::snprintf(message, sizeof message, "%s:%s : %d", prefix, scanner.text.c_str(), scanner.line);
    throw static_cast<const char*>(message);
}

void throwMissingScript(const std::string& path) {
    // Only the literal is converted; the path is appended byte for byte as the caller gave it.
    throw std::runtime_error(platform::utf8ToCp932("ファイルがありません:'") + path + "'\n");
}

}  // namespace QZCommonLib
