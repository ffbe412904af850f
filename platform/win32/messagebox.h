// The message box service behind MessageBoxA: one queue for the boxes asked for
// off the main thread and three backends: the recorder of the tests when
// installed; else a line on stderr, always, and SDL's message box when the
// environment names an X or Wayland display and SDL's video runs there (not
// under the "offscreen" or "dummy" driver), started for the box when the
// window does not exist yet. On X11 SDL draws its box with the X server's core
// fonts (Debian's xfonts-base).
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
