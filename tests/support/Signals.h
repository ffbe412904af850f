// Sequencing helpers of the threaded tests: a counting semaphore over the
// platform's, so that tests order threads by signals and never by the clock.
#pragma once

#include <windows.h>

class Semaphore {
public:
    explicit Semaphore(LONG initial = 0) : handle_(CreateSemaphoreA(nullptr, initial, 1 << 20, nullptr)) {}
    ~Semaphore() { CloseHandle(handle_); }
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void release(LONG count = 1) { ReleaseSemaphore(handle_, count, nullptr); }
    void acquire(int count = 1) {
        for (int i = 0; i < count; ++i) WaitForSingleObject(handle_, INFINITE);
    }
    bool tryAcquire() { return WaitForSingleObject(handle_, 0) == WAIT_OBJECT_0; }

private:
    HANDLE handle_;
};
