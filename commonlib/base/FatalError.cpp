#include "commonlib/base/FatalError.h"

#include <cp932.h>
#include <windows.h>

#include <cstdio>

namespace QZCommonLib {

void endProcessOnFatalError(const char* caption, const std::string& text, bool showBox) {
    // The box writes its text to stderr as well.
    if (showBox) {
        MessageBoxA(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR);
    } else {
        const std::string line = platform::cp932ToUtf8(text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }
    ExitProcess(1);
}

}  // namespace QZCommonLib
