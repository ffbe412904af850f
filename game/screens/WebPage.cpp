#include "game/screens/WebPage.h"

#include "commonlib/base/FileUtil.h"

#include <windows.h>

#include <cctype>

namespace {

bool startsWithNoCase(const std::string& text, const char* prefix) {
    for (size_t i = 0; prefix[i] != '\0'; ++i)
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool isOpenableWebAddress(const std::string& address) {
    if (address.empty()) return false;
    if (startsWithNoCase(address, "http://") || startsWithNoCase(address, "https://") ||
        startsWithNoCase(address, "file:"))
        return true;
    // No scheme: a name of the program's folder, which the shell layer keeps
    // inside it. A ':' would make it an address of some other kind.
    return address.find(':') == std::string::npos;
}

void openWebPage(const std::string& address) {
    if (!isOpenableWebAddress(address)) {
        MessageBoxA(nullptr, ("Only http, https and file addresses are opened, not: " + address).c_str(), "ShellExecute",
                    MB_OK);
        return;
    }
    QZCommonLib::openWithShell(address);
}
