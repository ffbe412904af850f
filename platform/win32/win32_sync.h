// Win32 kernel services: time, critical sections, events, semaphores, waits,
// interlocked operations and threads, over the C++ standard library and POSIX.
#pragma once

#include "win32_types.h"

// ---------------------------------------------------------------- time

// Milliseconds of a steady clock as an unsigned 32-bit count that wraps
// (about every 49.7 days), as winmm's timeGetTime. Tests may put a simulated
// clock in its place (simulated_clock.h); Sleep then sleeps on that.
DWORD timeGetTime();
void Sleep(DWORD milliseconds);

// ---------------------------------------------------------------- critical sections

// Recursive: the owning thread may enter again and must leave as often.
struct CRITICAL_SECTION {
    void* impl;
};
typedef CRITICAL_SECTION* LPCRITICAL_SECTION;
typedef CRITICAL_SECTION* PCRITICAL_SECTION;

void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// ---------------------------------------------------------------- condition variables

// Lives in place and needs no clean-up.
struct CONDITION_VARIABLE {
    uint32_t sequence;
};
typedef CONDITION_VARIABLE* PCONDITION_VARIABLE;
#define CONDITION_VARIABLE_INIT {0}

void InitializeConditionVariable(PCONDITION_VARIABLE condition);
// Leaves the section (entered once by the caller), waits until a wake, and
// enters it again; it may also return without a wake, so test the condition
// in a loop. Only INFINITE is supported: any other time fails (FALSE, last
// error ERROR_NOT_SUPPORTED) without leaving the section.
BOOL SleepConditionVariableCS(PCONDITION_VARIABLE condition, PCRITICAL_SECTION section, DWORD milliseconds);
void WakeAllConditionVariable(PCONDITION_VARIABLE condition);

// ---------------------------------------------------------------- waitable objects

#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// Names are accepted only as null: every object of this layer is process-local.
HANDLE CreateEventA(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
HANDLE CreateSemaphoreA(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
// Fails (FALSE) when the count would pass the maximum; the count is then unchanged.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
DWORD GetLastError();
void SetLastError(DWORD error);

#define ERROR_SUCCESS 0u
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_INVALID_HANDLE 6u
#define ERROR_NOT_ENOUGH_MEMORY 8u
#define ERROR_INVALID_PARAMETER 87u
#define ERROR_TOO_MANY_POSTS 298u
#define ERROR_NO_MORE_FILES 18u
#define ERROR_NOT_SUPPORTED 50u

// ---------------------------------------------------------------- interlocked

inline LONG InterlockedExchange(volatile LONG* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
inline LONG InterlockedIncrement(volatile LONG* target) {
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(volatile LONG* target) {
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}

// ---------------------------------------------------------------- threads

DWORD GetCurrentThreadId();
// Ends the process at once with the exit code: no static destructor runs.
[[noreturn]] void ExitProcess(UINT exitCode);
