// The in-house counting semaphore, used throughout as a non-recursive mutex:
// created with (1, 1, no name), waited on without time limit, released by 1.
#pragma once

#include <windows.h>

struct SharedSemaphore;

// Null with the last error ERROR_INVALID_PARAMETER when maximum <= 0,
// maximum < initial, initial < 0 or the name is longer than 128 characters;
// null with ERROR_NOT_SUPPORTED for any name (semaphores are process-local).
SharedSemaphore* sharedSemaphoreCreate(LONG initialCount, LONG maximumCount, const char* name);

// Takes one count, waiting while none is free. WAIT_OBJECT_0 when taken,
// WAIT_TIMEOUT when the time (ms, or INFINITE) ran out. Not re-entrant: a
// thread that waits twice without releasing blocks itself.
DWORD sharedSemaphoreWait(SharedSemaphore* semaphore, DWORD timeout);

// Gives n counts back and wakes as many waiters. Refused (false, last error
// ERROR_INVALID_PARAMETER, count unchanged) when n < 0 or the count would pass
// the maximum. The count before the call goes to previousCount when asked.
bool sharedSemaphoreRelease(SharedSemaphore* semaphore, LONG n, LONG* previousCount);

// Frees the semaphore; null is accepted.
void sharedSemaphoreClose(SharedSemaphore* semaphore);

// Owns one semaphore and closes it when destroyed.
class SemaphoreHolder {
public:
    explicit SemaphoreHolder(SharedSemaphore* semaphore = nullptr) : semaphore_(semaphore) {}
    ~SemaphoreHolder() { sharedSemaphoreClose(semaphore_); }
    SemaphoreHolder(const SemaphoreHolder&) = delete;
    SemaphoreHolder& operator=(const SemaphoreHolder&) = delete;

    SharedSemaphore* get() const { return semaphore_; }

private:
    SharedSemaphore* semaphore_;
};

// Waits for one count on construction and gives it back on destruction.
class SharedSemaphoreGuard {
public:
    explicit SharedSemaphoreGuard(SharedSemaphore* semaphore) : semaphore_(semaphore) {
        sharedSemaphoreWait(semaphore_, INFINITE);
    }
    ~SharedSemaphoreGuard() { sharedSemaphoreRelease(semaphore_, 1, nullptr); }
    SharedSemaphoreGuard(const SharedSemaphoreGuard&) = delete;
    SharedSemaphoreGuard& operator=(const SharedSemaphoreGuard&) = delete;

private:
    SharedSemaphore* semaphore_;
};
