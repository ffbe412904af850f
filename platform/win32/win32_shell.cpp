// ShellExecuteA over posix_spawnp("xdg-open") and a thread that reaps the child.
#include "win32_shell.h"

#include "cp932.h"
#include "nativepath.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

HINSTANCE result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

// An address starts with a scheme: a letter, then letters, digits, '+', '-'
// or '.', then ':'. One letter before the ':' is a drive, not a scheme.
bool isAddress(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

intptr_t errorFromSpawn(int error) {
    switch (error) {
    case ENOENT: return SE_ERR_FNF;
    case EACCES:
    case EPERM: return SE_ERR_ACCESSDENIED;
    case ENOMEM: return SE_ERR_OOM;
    default: return 0;
    }
}

std::atomic<platform::ShellLateFailureHandler> lateFailureHandler{nullptr};

// The ShellExecuteA result for xdg-open's failure exit codes: 2 is a file that
// does not exist; 3 (no tool that opens it), 4 (the tool failed) and 1 (a
// command line it did not take) leave the file without a program.
intptr_t errorFromExitCode(int code) { return code == 2 ? SE_ERR_FNF : SE_ERR_NOASSOC; }

// xdg-open may run as long as the program it opens, so it is reaped on a
// thread of its own, which reports a failure to the handler.
void reapLater(pid_t child) {
    const platform::ShellLateFailureHandler handler = lateFailureHandler.load();
    try {
        std::thread([child, handler] {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            if (!WIFEXITED(status) || WEXITSTATUS(status) == 0) return;
            if (handler)
                handler(errorFromExitCode(WEXITSTATUS(status)));
            else
                std::fprintf(stderr, "xdg-open failed with exit code %d\n", WEXITSTATUS(status));
        }).detach();
    } catch (const std::system_error&) {
        // No thread to wait with: the child stays a zombie until the program ends.
    }
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR, LPCSTR, INT) {
    if (operation && *operation && std::strcmp(operation, "open") != 0) return result(SE_ERR_NOASSOC);
    const std::string_view name = file ? file : "";
    std::string target;
    if (isAddress(name)) {
        target = platform::cp932ToUtf8(name);
    } else {
        const std::optional<std::string> path = platform::nativePath(name);
        if (!path) return result(name.empty() ? SE_ERR_FNF : SE_ERR_ACCESSDENIED);
        if (access(path->c_str(), F_OK) != 0) return result(SE_ERR_FNF);
        // "./" keeps a name that begins with '-' from being read as an option.
        target = "./" + *path;
    }

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return result(0);
    // The child starts with no signal blocked, whatever this thread blocks.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    pid_t child = 0;
    const int error = posix_spawnp(&child, program, nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return result(errorFromSpawn(error));
    reapLater(child);
    return result(42);
}

void platform::setShellLateFailureHandler(ShellLateFailureHandler handler) { lateFailureHandler.store(handler); }
