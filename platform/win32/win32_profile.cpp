// GetPrivateProfileSectionA over stat and std::ifstream.
#include "win32_profile.h"

#include "nativepath.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

std::string_view trimmed(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

namespace platform {

DWORD profileSection(std::string_view text, std::string_view section, char* buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    std::string out;
    bool inSection = false, found = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // A second section of the same name is not read.
            if (found) break;
            const size_t close = line.find(']');
            inSection = equalsNoCase(trimmed(line.substr(1, close == std::string_view::npos ? close : close - 1)),
                                     trimmed(section));
            found = inSection;
            continue;
        }
        if (!inSection) continue;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            out.append(line);
        } else {
            out.append(trimmed(line.substr(0, equals)));
            out.push_back('=');
            out.append(trimmed(line.substr(equals + 1)));
        }
        out.push_back('\0');
    }
    // Room for the lines and the final zero; otherwise cut at size - 2 and end
    // with two zeros, as Windows does.
    if (out.size() + 1 <= size) {
        std::memcpy(buffer, out.data(), out.size());
        buffer[out.size()] = '\0';
        if (out.empty() && size > 1) buffer[1] = '\0';
        return static_cast<DWORD>(out.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, out.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

}  // namespace platform

DWORD GetPrivateProfileSectionA(LPCSTR appName, LPSTR buffer, DWORD size, LPCSTR fileName) {
    std::string text;
    if (fileName && appName) {
        // Only a regular file is read: a FIFO would block the open, a folder
        // fails the read. A file that fails to read counts as empty.
        const std::optional<std::string> path = platform::nativePath(fileName);
        struct stat st;
        if (path && stat(path->c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            try {
                std::ifstream in(*path, std::ios::binary);
                text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            } catch (const std::ios_base::failure&) {
                text.clear();
            }
        }
    }
    return platform::profileSection(text, appName ? appName : "", buffer, size);
}
