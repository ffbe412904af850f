// Path helpers over GetCurrentDirectoryA and the FindFirstFileA family.
#include "commonlib/FileUtil.h"

#include <cp932.h>
#include <nativepath.h>
#include <windows.h>

#include <sys/stat.h>

namespace QZCommonLib {

std::string currentDirectory() {
    // Linux paths may be longer than MAX_PATH: take the size the call asks for.
    std::string buffer(MAX_PATH, '\0');
    DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
    // On success the call returns the length without the terminator, on a short buffer the size
    // needed with it, so a result equal to the buffer's size also means too short.
    if (length >= buffer.size()) {
        buffer.resize(length);
        length = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        // The directory can change between the two calls, so the second result is checked again. A
        // failed call returns 0 and ends in an empty string.
        if (length >= buffer.size()) return {};
    }
    buffer.resize(length);
    return buffer;
}

void stripTrailingSeparators(std::string& path) {
    // Scan forward: only the lead bytes tell whether a 0x5C ends a character.
    size_t end = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        const auto c = static_cast<unsigned char>(path[i]);
        // Steps over the trail byte together with its lead byte, so a 0x5C there counts as name. A
        // lead byte at the very end has no partner and is kept as a plain character.
        if (platform::isCp932LeadByte(c) && i + 1 < path.size())
            end = ++i + 1;
        else if (c != '\\' && c != '/')
            end = i + 1;
    }
    path.resize(end);
}

std::string withoutTrailingSeparators(std::string path) {
    stripTrailingSeparators(path);
    return path;
}

std::string joinPath(const std::string& directory, const std::string& name) {
    // An empty name yields the directory itself, since the added separator is stripped again.
    return withoutTrailingSeparators(directory + '\\' + name);
}

std::vector<std::string> listDirectory(const std::string& directory, const std::string& pattern) {
    std::vector<std::string> names;
    const std::optional<std::string> folder = platform::nativePath(directory);
    struct stat st;
    if (!folder || stat(folder->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return names;

    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((directory + '\\' + pattern).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    // The first entry already came with the opening call, so it is handled before asking for the
    // next.
    do {
        const std::string name = found.cFileName;
        if (name != "." && name != "..") names.push_back(joinPath(directory, name));
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

}  // namespace QZCommonLib
