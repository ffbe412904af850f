// The counting semaphore over a mutex and a condition variable: a release
// can never be lost between a waiter's check and its sleep, and a waiter that
// times out leaves no count behind.
#include "commonlib/base/SharedSemaphore.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

// count stays between 0 and maximum and changes only under the mutex after creation; maximum stays
// fixed.
struct SharedSemaphore {
    std::mutex mutex;
    std::condition_variable released;
    LONG count;
    LONG maximum;
};

SharedSemaphore* sharedSemaphoreCreate(LONG initialCount, LONG maximumCount, const char* name) {
    if (maximumCount <= 0 || maximumCount < initialCount || initialCount < 0 ||
        (name != nullptr && std::strlen(name) > 128)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Tested after the length, so a name of 129 characters reports ERROR_INVALID_PARAMETER
    // instead.
    if (name != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto* semaphore = new SharedSemaphore;
    semaphore->count = initialCount;
    semaphore->maximum = maximumCount;
    return semaphore;
}

DWORD sharedSemaphoreWait(SharedSemaphore* semaphore, DWORD timeout) {
    std::unique_lock lock(semaphore->mutex);
    // Tested again under the mutex after each wake, so a spurious wake takes nothing. With timeout
    // 0 a free count is still taken.
    auto available = [semaphore] { return semaphore->count > 0; };
    if (timeout == INFINITE)
        semaphore->released.wait(lock, available);
    else if (!semaphore->released.wait_for(lock, std::chrono::milliseconds(timeout), available))
        return WAIT_TIMEOUT;
    --semaphore->count;
    return WAIT_OBJECT_0;
}

bool sharedSemaphoreRelease(SharedSemaphore* semaphore, LONG n, LONG* previousCount) {
    std::lock_guard lock(semaphore->mutex);
    // Written before the check, so a refused release reports the count too.
    if (previousCount) *previousCount = semaphore->count;
    // Subtracting avoids overflow in count + n. At count 1 of maximum 1, releasing 1 compares 1 >
    // 0 and is refused.
    if (n < 0 || n > semaphore->maximum - semaphore->count) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    semaphore->count += n;
    for (LONG i = 0; i < n; ++i) semaphore->released.notify_one();
    return true;
}

// No thread may still be inside a wait or release on it.
void sharedSemaphoreClose(SharedSemaphore* semaphore) { delete semaphore; }
