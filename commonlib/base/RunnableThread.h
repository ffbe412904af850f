// The one way the program starts a thread: a small record that runs an
// IRunnable on a thread of its own and waits for it.
#pragma once

#include "commonlib/base/AbstractRunnable.h"

#include <windows.h>

namespace QZCommonLib {

// Idle -> running (start) -> idle (join). The record and its operations belong
// to one owning thread; the runnable is not owned and must outlive the thread.
class RunnableThread {
public:
    RunnableThread();
    // Waits for a thread that is still running.
    ~RunnableThread();

    RunnableThread(const RunnableThread&) = delete;
    RunnableThread& operator=(const RunnableThread&) = delete;

    // Starts a thread running runnable->run(). Returns true when a thread was
    // started. Returns false and changes nothing while the record is running
    // or when runnable is null;
    // returns false and leaves the record idle, with a note on the debug
    // stream, when the system refuses the thread.
    bool start(IRunnable* runnable);

    // Waits without time limit for the thread to end, closes it and makes the
    // record idle. WAIT_OBJECT_0 at once when the record is idle.
    DWORD join();

    bool isRunning() const { return running_; }

    // Gives up the processor for about a millisecond.
    static void yield();

private:
    bool running_;
    HANDLE handle_;
};

}  // namespace QZCommonLib
