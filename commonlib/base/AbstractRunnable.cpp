/*
 * Sets the stop flag while holding the runnable lock, so the call waits for a step that holds it.
 */
#include "commonlib/base/AbstractRunnable.h"

namespace QZCommonLib {

void AbstractRunnable::requestStop() {
    CriticalSection::Guard guard(lock_);
    stopRequested_.store(true, std::memory_order_release);
}

}  // namespace QZCommonLib
