// The shell's "open" (shell32 ShellExecuteA) over xdg-open.
#pragma once

#include "win32_types.h"

#include <cstdint>

#define SW_SHOWNORMAL 1

#define SE_ERR_FNF 2
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Opens a web address ("scheme:...", the scheme at least two letters long) or
// a file of the program directory (a name as nativePath maps it) with the
// desktop's handler: xdg-open is started with the address or the path as its
// one argument, without a shell, and not waited for. Only the "open" verb (or
// none) is known. Parameters, folder and show command have no meaning for
// xdg-open and are not used.
// Returns a value above 32 on success; else SE_ERR_FNF (the file or xdg-open
// is missing), SE_ERR_ACCESSDENIED (a name outside the program directory, or
// xdg-open may not be run), SE_ERR_OOM, SE_ERR_NOASSOC (another verb) or 0
// (out of other resources), as Windows does. How xdg-open itself ends is known
// only later (see setShellLateFailureHandler).
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);

namespace platform {

// xdg-open may run as long as the program it starts, so ShellExecuteA answers
// once it has started, and a thread of its own waits for it. When it ends with
// a failure, that thread calls the handler with the ShellExecuteA result that
// matches: SE_ERR_FNF for a file that does not exist (exit code 2), else
// SE_ERR_NOASSOC (no program opens it, or the program found failed). The
// handler in force when ShellExecuteA starts xdg-open is the one called; with
// none (the start) the failure is only written to stderr.
using ShellLateFailureHandler = void (*)(intptr_t result);
void setShellLateFailureHandler(ShellLateFailureHandler handler);

}  // namespace platform
