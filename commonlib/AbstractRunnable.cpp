/*
 * Raises a stop flag under the object's critical section; the release store publishes the caller's
 * earlier writes to acquiring readers.
 */
#include "commonlib/AbstractRunnable.h"

namespace QZCommonLib {

AbstractRunnable::AbstractRunnable() { InitializeCriticalSection(&lock_); }

AbstractRunnable::~AbstractRunnable() { DeleteCriticalSection(&lock_); }

void AbstractRunnable::requestStop() {
    EnterCriticalSection(&lock_);
    stopRequested_.store(true, std::memory_order_release);
    LeaveCriticalSection(&lock_);
}

}  // namespace QZCommonLib
