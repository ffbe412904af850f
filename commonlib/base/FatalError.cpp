#include "commonlib/base/FatalError.h"

#include <cp932.h>
#include <messagebox.h>
#include <windows.h>

#include <cstdio>

namespace QZCommonLib {

void endProcessOnFatalError(const char* caption, const std::string& text, bool showBox) {
    const std::string line = platform::cp932ToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    if (showBox && platform::hasDisplay()) MessageBoxA(nullptr, text.c_str(), caption, MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

}  // namespace QZCommonLib
