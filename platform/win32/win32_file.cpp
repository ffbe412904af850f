// FindFirstFileA family over opendir/readdir/stat.
#include "win32_file.h"

#include "cp932.h"
#include "kernel_object.h"
#include "nativepath.h"
#include "win32_sync.h"

#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Answers a folder search from a list taken once. FindFirstFileA splits the name into folder and
// pattern, reads the whole folder, stores the matching entries in a FindHandle and hands out the
// first. FindNextFileA walks the stored list by its index, so changes on disk after the first call
// are not seen. The handle keeps the list until FindClose releases it.
class FindHandle final : public platform::win32::KernelObject {
public:
    DWORD wait(DWORD) override { return WAIT_FAILED; }
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

// The byte position of the last separator of a cp932 name, or npos.
size_t lastSeparator(std::string_view name) {
    size_t found = std::string_view::npos;
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The second byte of a double-byte character can be 0x5C, the code of a backslash. In 0x83
        // 0x5C both bytes are stepped over, so the name is not cut in the middle of a character.
        if (platform::isCp932LeadByte(c) && i + 1 < name.size())
            ++i;
        else if (c == '\\' || c == '/')
            found = i;
    }
    return found;
}

}  // namespace

FILETIME fileTimeFromUnix(long long seconds, long nanoseconds) {
    // 11644473600 s lie between 1601-01-01 and 1970-01-01.
    const unsigned long long ticks =
        (static_cast<unsigned long long>(seconds) + 11644473600ull) * 10000000ull +
        static_cast<unsigned long long>(nanoseconds / 100);
    // The cast keeps the low 32 bits, the shift the high ones. One second and 250 ns after 1970
    // make 116444736010000002 ticks: the last 50 ns are dropped.
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
    const std::string_view name = fileName ? fileName : "";
    const size_t sep = lastSeparator(name);
    // The separator stays with the folder, so a name in the root searches "/" and not an empty
    // name. "data\*.dat" gives the folder "data\" and the pattern "*.dat".
    const std::string_view folder = sep == std::string_view::npos ? "." : name.substr(0, sep + 1);
    const std::string_view pattern = sep == std::string_view::npos ? name : name.substr(sep + 1);

    const std::optional<std::string> dirPath = platform::nativePath(folder);
    DIR* dir = dirPath ? opendir(dirPath->c_str()) : nullptr;
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto* find = new FindHandle;
    while (dirent* entry = readdir(dir)) {
        const std::string cpName = platform::utf8ToCp932(entry->d_name);
        // A name must leave room for its null in cFileName; a longer one is skipped rather than
        // cut.
        if (cpName.size() >= MAX_PATH || !platform::matchFilePattern(pattern, cpName)) continue;
        WIN32_FIND_DATAA data{};
        std::memcpy(data.cFileName, cpName.c_str(), cpName.size() + 1);
        struct stat st;
        const std::string full = *dirPath + "/" + entry->d_name;
        // stat follows links, so a link whose target is gone fails here. It is still listed, as a
        // normal file with zero size and times.
        if (stat(full.c_str(), &st) == 0) {
            data.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
            data.ftLastWriteTime = fileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
            data.ftLastAccessTime = fileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
            data.ftCreationTime = data.ftLastWriteTime;
            const auto size = static_cast<unsigned long long>(st.st_size);
            // A file of 5 GiB (0x140000000 bytes) gives a high part of 1 and a low part of
            // 0x40000000.
            data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
            data.nFileSizeLow = static_cast<DWORD>(size);
        } else {
            data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        }
        find->entries.push_back(data);
    }
    closedir(dir);
    // No handle exists for an empty search, so the first entry below is present.
    if (find->entries.empty()) {
        find->release();
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *findData = find->entries[find->next++];
    return static_cast<HANDLE>(static_cast<platform::win32::KernelObject*>(find));
}

BOOL FindNextFileA(HANDLE handle, LPWIN32_FIND_DATAA findData) {
    auto* find = dynamic_cast<FindHandle*>(platform::win32::KernelObject::fromHandle(handle));
    if (!find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The index stays at the end, so further calls fail in the same way.
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *findData = find->entries[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    auto* find = dynamic_cast<FindHandle*>(platform::win32::KernelObject::fromHandle(handle));
    if (!find) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    find->release();
    return TRUE;
}
