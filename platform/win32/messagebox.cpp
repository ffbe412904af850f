// The message box service: the hand-over queue, the test recorder, SDL's
// SDL_ShowSimpleMessageBox (SDL_InitSubSystem(SDL_INIT_VIDEO) for a box asked
// before the window) and stderr.
#include "messagebox.h"

#include "cp932.h"
#include "win32_msgbox.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

std::atomic<std::thread::id> mainThread;
// Static initialisation runs on the thread of the program's entry.
[[maybe_unused]] const bool mainThreadTaken = [] {
    mainThread.store(std::this_thread::get_id());
    return true;
}();

void writeToStderr(const RecordedMessageBox& box) {
    const std::string line = box.caption + ": " + box.text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// An X or Wayland display named by the environment; without one, starting
// SDL's video could only find the console or nothing.
bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// SDL's video runs on a real display, not under the "offscreen" or "dummy"
// driver that the tests and benchmarks choose.
bool onRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

// Puts the box on screen and waits until it is closed; false when no box could
// be shown. A box asked before the window exists starts SDL's video for itself
// and stops it again, so the window's own start finds SDL as it was.
bool showOnDisplay(const RecordedMessageBox& box) {
    if (!displayNamed()) return false;
    const bool started = SDL_WasInit(SDL_INIT_VIDEO) == 0;
    if (started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const bool shown =
        onRealDisplay() && SDL_ShowSimpleMessageBox(0, box.caption.c_str(), box.text.c_str(), nullptr) == 0;
    if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return shown;
}

class MessageBoxService {
public:
    // Boxes still waiting for the main thread when the process ends are not
    // lost: they go to stderr.
    ~MessageBoxService() {
        for (const RecordedMessageBox& box : queue_) writeToStderr(box);
    }

    void enqueue(RecordedMessageBox box) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(box));
    }
    std::vector<RecordedMessageBox> takeQueue() {
        std::lock_guard lock(mutex_);
        return std::exchange(queue_, {});
    }

    // On the main thread only. The text always goes to stderr as well, first,
    // so that it is kept however the box ends. A box on screen blocks until it
    // is closed, so the lock is not held while it shows.
    void show(const RecordedMessageBox& box) {
        {
            std::lock_guard lock(mutex_);
            if (recording_) {
                record_.push_back(box);
                return;
            }
        }
        writeToStderr(box);
        showOnDisplay(box);
    }

    void setRecording(bool on) {
        std::lock_guard lock(mutex_);
        recording_ = on;
        if (on) record_.clear();
    }
    std::vector<RecordedMessageBox> record() {
        std::lock_guard lock(mutex_);
        return record_;
    }

private:
    std::mutex mutex_;
    std::vector<RecordedMessageBox> queue_;
    bool recording_ = false;
    std::vector<RecordedMessageBox> record_;
};

MessageBoxService& service() {
    static MessageBoxService instance;
    return instance;
}

}  // namespace

void setMainThread() { mainThread.store(std::this_thread::get_id()); }

bool isMainThread() {
    const std::thread::id main = mainThread.load();
    // Before the layer's own initialisation only the entry's thread runs.
    return main == std::thread::id() || main == std::this_thread::get_id();
}

void showQueuedMessageBoxes() {
    if (!isMainThread()) return;
    for (const RecordedMessageBox& box : service().takeQueue()) service().show(box);
}

void installMessageBoxRecorder() { service().setRecording(true); }
void uninstallMessageBoxRecorder() { service().setRecording(false); }
std::vector<RecordedMessageBox> recordedMessageBoxes() { return service().record(); }

}  // namespace platform

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    platform::RecordedMessageBox box{platform::cp932ToUtf8(caption ? caption : "Error"),
                                     platform::cp932ToUtf8(text ? text : ""), type};
    if (!platform::isMainThread()) {
        platform::service().enqueue(std::move(box));
        return IDOK;
    }
    // Boxes handed over earlier come first, so the order of asking is kept.
    platform::showQueuedMessageBoxes();
    platform::service().show(box);
    return IDOK;
}
