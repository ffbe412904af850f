#include "commonlib/base/RunnableThread.h"

#include "commonlib/base/DebugStream.h"
#include "commonlib/base/FatalError.h"

#include <cp932.h>
#include <process.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <exception>
#include <typeinfo>

namespace QZCommonLib {

namespace {

// The thread procedure. A std::exception that escapes the runnable leaves no
// consistent state to go on with, so the process ends at once. The note of what
// was thrown goes to stderr, never to a box: the main thread may be waiting for
// this one.
unsigned __stdcall runnableThreadProc(void* argument) {
    auto* runnable = static_cast<IRunnable*>(argument);
    try {
        runnable->run();
    } catch (const std::exception& e) {
        const std::string note = platform::utf8ToCp932("例外：") + typeid(e).name() + '@' + typeid(*runnable).name();
        endProcessOnFatalError("", note, false);
    }
    return 0;
}

}  // namespace

RunnableThread::RunnableThread() : running_(false), handle_(nullptr) {}

RunnableThread::~RunnableThread() {
    if (running_) {
        WaitForSingleObject(handle_, INFINITE);
        CloseHandle(handle_);
    }
}

bool RunnableThread::start(IRunnable* runnable) {
    if (running_ || runnable == nullptr) return false;
    const uintptr_t handle = _beginthreadex(nullptr, 0, runnableThreadProc, runnable, 0, nullptr);
    if (handle == 0) {
        const int error = errno;
        basic_dbg_ostream out;
        out << "RunnableThread::start: no thread for " << typeid(*runnable).name() << ": "
            << std::strerror(error) << std::endl;
        return false;
    }
    handle_ = reinterpret_cast<HANDLE>(handle);
    running_ = true;
    return true;
}

DWORD RunnableThread::join() {
    if (!running_) return WAIT_OBJECT_0;
    const DWORD result = WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    handle_ = nullptr;
    running_ = false;
    return result;
}

void RunnableThread::yield() { Sleep(1); }

}  // namespace QZCommonLib
