// The message box service behind MessageBoxA: one queue for the boxes asked for
// off the main thread and three backends, tried in this order: the recorder of
// the tests when installed, SDL's message box when SDL video runs on a real
// display (not the "offscreen" or "dummy" driver), else a line on stderr.
#pragma once

#include "win32_types.h"

#include <string>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- main thread

// The main thread is the one that ran the layer's static initialisation, the
// thread of the program's entry. setMainThread makes the calling thread the
// main thread instead (for a test or an entry that runs its loop elsewhere).
void setMainThread();
bool isMainThread();

// True when SDL video runs on a real display, where a box can be put on
// screen (not under the "offscreen" or "dummy" driver).
bool hasDisplay();

// Shows the boxes handed over by other threads, oldest first. The framework's
// frame step calls it on the main thread; on another thread it does nothing.
void showQueuedMessageBoxes();

// ---------------------------------------------------------------- recorder

// A box as it was shown, caption and text converted to UTF-8.
struct RecordedMessageBox {
    std::string caption;
    std::string text;
    UINT type;
    bool operator==(const RecordedMessageBox&) const = default;
};

// While installed, every box shown is appended to the record instead of being
// put on screen or stderr. Installing empties the record.
void installMessageBoxRecorder();
void uninstallMessageBoxRecorder();
// The boxes shown since the recorder was installed, oldest first.
std::vector<RecordedMessageBox> recordedMessageBoxes();

}  // namespace platform
