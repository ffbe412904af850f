// The C run time's thread start (Windows <process.h>).
#pragma once

#include "win32_types.h"

// Starts a thread running start(argument). Returns the thread's handle (wait on
// it with WaitForSingleObject, free it with CloseHandle) or 0 on failure, with
// errno set. The stack size and flags other than 0 are not supported.
uintptr_t _beginthreadex(void* security, unsigned stackSize, unsigned(__stdcall* start)(void*),
                         void* argument, unsigned initFlags, unsigned* threadId);

namespace platform {
// Test seam: the next `count` calls of _beginthreadex fail as when the system
// has no thread left to give (0 returned, errno EAGAIN).
void failNextThreadStarts(unsigned count);
}  // namespace platform
