// CreateFileA and GetFileTime over open and fstat; GetCurrentDirectoryA over getcwd.
#include "win32_fileio.h"

#include "cp932.h"
#include "kernel_object.h"
#include "nativepath.h"
#include "win32_file.h"
#include "win32_sync.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Opens files for reading on POSIX descriptors, reads their times and reports the working
// directory. CreateFileA wraps the open descriptor in a FileHandle; GetFileTime finds that object
// again from the handle and calls fstat on its descriptor. The object owns the descriptor and
// closes it when it is destroyed. System call failures pass through errorFromErrno to
// SetLastError.
class FileHandle final : public platform::win32::KernelObject {
public:
    explicit FileHandle(int fd) : fd_(fd) {}
    DWORD wait(DWORD) override { return WAIT_FAILED; }
    int fd() const { return fd_; }

private:
    ~FileHandle() override { close(fd_); }
    const int fd_;
};

// Codes without a case, such as EMFILE, become ERROR_INVALID_PARAMETER.
DWORD errorFromErrno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    default: return ERROR_INVALID_PARAMETER;
    }
}

}  // namespace

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    std::vector<char> path(4096);
    // ERANGE means the buffer is too short, so it doubles from 4096 bytes. The last size tried is
    // 2 MiB; any other error ends the loop at once.
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE || path.size() > (1u << 20)) {
            SetLastError(errorFromErrno(errno));
            return 0;
        }
        path.resize(path.size() * 2);
    }
    const std::string name = platform::utf8ToCp932(path.data());
    // The test counts the null, the final result does not. For a name of 20 bytes, a buffer of 20
    // returns 21 and stays untouched; a buffer of 21 is filled and returns 20.
    if (name.size() + 1 > bufferLength || buffer == nullptr) return static_cast<DWORD>(name.size() + 1);
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return static_cast<DWORD>(name.size());
}

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES,
                   DWORD creationDisposition, DWORD, HANDLE) {
    if (desiredAccess != GENERIC_READ || creationDisposition != OPEN_EXISTING) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return INVALID_HANDLE_VALUE;
    }
    const std::optional<std::string> path = platform::nativePath(fileName ? fileName : "");
    if (!path) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // O_CLOEXEC keeps the descriptor from passing to a program started with exec.
    const int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(errorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    // open succeeds on a folder with O_RDONLY, so the type has to be checked afterwards. No
    // FileHandle owns the descriptor yet, hence the explicit close.
    if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return static_cast<HANDLE>(static_cast<platform::win32::KernelObject*>(new FileHandle(fd)));
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creationTime, LPFILETIME lastAccessTime, LPFILETIME lastWriteTime) {
    auto* file = dynamic_cast<FileHandle*>(platform::win32::KernelObject::fromHandle(handle));
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    struct stat st;
    if (fstat(file->fd(), &st) != 0) {
        SetLastError(errorFromErrno(errno));
        return FALSE;
    }
    const FILETIME written = fileTimeFromUnix(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    if (creationTime) *creationTime = written;
    if (lastAccessTime) *lastAccessTime = fileTimeFromUnix(st.st_atim.tv_sec, st.st_atim.tv_nsec);
    if (lastWriteTime) *lastWriteTime = written;
    return TRUE;
}
