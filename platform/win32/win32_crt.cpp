// _access over access(2) through nativePath; _fullpath and _splitpath on the
// text of the name, stepping over cp932 double-byte characters.
#include "win32_crt.h"

#include "cp932.h"
#include "nativepath.h"
#include "win32_fileio.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

// Calls visit(index) for every single-byte character of a cp932 text.
template <typename Visit>
void forEachSingleByte(std::string_view text, Visit visit) {
    // A lead byte that is the last byte of the text has no trail and is visited as a single
    // character.
    for (size_t i = 0; i < text.size(); ++i) {
        if (platform::isCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size())
            ++i;
        else
            visit(i);
    }
}

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool hasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// Appends the components of path to parts, dropping empty ones and "." and
// letting ".." remove the one before it (never past the root).
void addComponents(std::string_view path, std::vector<std::string>& parts) {
    size_t start = 0;
    // Ends the component at `end` and moves start past the separator. Text after the last
    // separator has no separator to end it, hence the extra call with path.size() below.
    auto take = [&](size_t end) {
        const std::string_view part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    };
    forEachSingleByte(path, [&](size_t i) {
        if (isSeparator(path[i])) take(i);
    });
    take(path.size());
}

// The first call, without a buffer, yields the size with the null. The filling call yields the
// length without it, which is below the buffer size and ends the loop. Should the directory have
// grown longer in between, the larger number sends the loop round again. Empty on failure.
std::string workingDirectory() {
    std::string buffer;
    DWORD needed = GetCurrentDirectoryA(0, nullptr);
    while (needed > buffer.size()) {
        buffer.resize(needed);
        needed = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        if (needed == 0) return {};
    }
    buffer.resize(needed);
    return buffer;
}

// Copies at most size - 1 bytes of text and a null into out (when out is given).
void copyPart(char* out, std::string_view text, size_t size) {
    if (!out) return;
    const size_t length = std::min(text.size(), size - 1);
    if (length) std::memcpy(out, text.data(), length);
    out[length] = '\0';
}

}  // namespace

int _access(const char* path, int mode) {
    int how;
    switch (mode) {
    case 0: how = F_OK; break;
    case 2: how = W_OK; break;
    case 4: how = R_OK; break;
    case 6: how = R_OK | W_OK; break;
    default: errno = EINVAL; return -1;
    }
    // A null path becomes the empty name, which nativePath refuses, so it ends in EACCES like a
    // name outside the program directory.
    const std::optional<std::string> native = platform::nativePath(path ? path : "");
    if (!native) {
        errno = EACCES;
        return -1;
    }
    return access(native->c_str(), how) == 0 ? 0 : -1;
}

char* _fullpath(char* buffer, const char* path, size_t maxLength) {
    const std::string_view name = path ? path : "";
    if (hasDrive(name)) {
        errno = EINVAL;
        return nullptr;
    }
    std::vector<std::string> parts;
    // The working directory goes in first so that ".." in the name can climb out of it: "../c" in
    // /a/b gives /a/c. An absolute name starts from no parts.
    if (name.empty() || !isSeparator(name[0])) {
        const std::string cwd = workingDirectory();
        if (cwd.empty()) return nullptr;
        addComponents(cwd, parts);
    }
    addComponents(name, parts);

    std::string full;
    for (const std::string& part : parts) {
        full.push_back('/');
        full.append(part);
    }
    // No parts left means the root, as for "/" or "/a/..".
    if (full.empty()) full.push_back('/');

    // maxLength plays no role for allocated memory.
    if (!buffer) return strdup(full.c_str());
    if (full.size() + 1 > maxLength) {
        errno = ERANGE;
        return nullptr;
    }
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    return buffer;
}

// Finds the last separator and the last '.' in one pass, then cuts the text there. Each output
// that is given gets a string, empty when its part is missing. For "dir/a.tar.gz" the parts are
// "dir/", "a.tar" and ".gz".
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    std::string_view rest = path ? path : "";
    if (hasDrive(rest)) {
        copyPart(drive, rest.substr(0, 2), _MAX_DRIVE);
        rest.remove_prefix(2);
    } else {
        copyPart(drive, {}, _MAX_DRIVE);
    }

    // Both positions count from after the drive, as rest has been shortened by then.
    size_t nameStart = 0;
    size_t dot = std::string_view::npos;
    forEachSingleByte(rest, [&](size_t i) {
        if (isSeparator(rest[i]))
            nameStart = i + 1;
        else if (rest[i] == '.')
            dot = i;
    });
    copyPart(dir, rest.substr(0, nameStart), _MAX_DIR);
    rest.remove_prefix(nameStart);

    // A dot before nameStart belongs to a folder: in "a.b/c" dot is 1 and nameStart 4, so the
    // extension is empty. dot still counts from before the directory was removed, hence the
    // subtraction.
    if (dot != std::string_view::npos && dot >= nameStart) {
        copyPart(fname, rest.substr(0, dot - nameStart), _MAX_FNAME);
        copyPart(ext, rest.substr(dot - nameStart), _MAX_EXT);
    } else {
        copyPart(fname, rest, _MAX_FNAME);
        copyPart(ext, {}, _MAX_EXT);
    }
}
