// Inside of the window layer: the window record behind an HWND and the state
// the main thread's message queue shares between the window, message and
// keyboard files. Not for code above the platform layer.
#pragma once

#include "win32_window.h"

#include <SDL.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform::win32 {

struct EditState;

struct Window : HWND__ {
    WNDPROC proc = nullptr;
    DWORD style = 0;
    Window* parent = nullptr;
    std::vector<Window*> children;
    RECT childRect{};          // a child's place in its parent's client area
    bool destroying = false;   // DestroyWindow has begun on it
    LONG_PTR userData = 0;     // GWLP_USERDATA
    std::shared_ptr<EditState> edit;  // "Edit" windows: their text and caret
};

// The composition as the IME reports it while one message is handled.
struct ImeSnapshot {
    std::string composition;  // cp932
    std::string attributes;   // one attribute byte per composition byte
    std::string result;       // cp932
    bool open = false;
};

// A queued message. Key, character and IME messages go to the window that has
// the focus when the message is taken, as Windows assigns keyboard input.
struct QueuedMessage {
    MSG msg;
    bool toFocus;
    std::shared_ptr<const ImeSnapshot> ime;  // IME messages: the state they report
};

struct Timer {
    Window* window;
    UINT_PTR id;
    UINT period;
    TIMERPROC proc;
    DWORD due;
};

// The one queue and the input state of the main thread.
struct MessageState {
    std::vector<Window*> windows;  // every live window, for handle checks
    std::deque<QueuedMessage> queue;
    ImeSnapshot ime;  // what the Imm functions report now
    std::vector<Timer> timers;
    bool quitPosted = false;
    int quitCode = 0;
    std::array<BYTE, 256> keys{};  // bit 7 down, bit 0 toggle
    Window* focus = nullptr;
    Window* capture = nullptr;
    HCURSOR cursor = nullptr;
    bool startedVideo = false;     // SDL video was started by the first window
    int lastMouseX = 0, lastMouseY = 0;  // window pixels of the last pointer event
};

MessageState& messageState();

// Starts SDL video unless it runs (SDL_InitSubSystem); the last top-level
// window to go stops it again when it was started here. False when SDL video
// cannot start.
bool startVideo();

// The live window of a handle, or null (last error ERROR_INVALID_WINDOW_HANDLE).
Window* liveWindow(HWND handle);
// The top-level window of an SDL window id, or null.
Window* windowOfSdlId(Uint32 id);
// Where key and character messages go: the focus window, else the first
// top-level window.
Window* keyTarget();

void postMessage(Window* window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues a key, character or IME message for the focus window of the moment it
// is taken; an IME message carries the composition state it reports.
void postToFocus(UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<const ImeSnapshot> ime = nullptr);

// Turns one SDL event into the messages of its window, updating the key state.
void translateSdlEvent(const SDL_Event& event);
// The Windows virtual key of an SDL scan code (0 when it has none); modifiers
// by side (VK_LSHIFT...).
int virtualKeyOf(SDL_Scancode scancode);
// The key that messages name for a sided modifier (WM_KEYDOWN carries VK_SHIFT,
// not VK_LSHIFT), or the key itself.
int genericKey(int key);
// The MK_ flags of the buttons and modifier keys that are down.
WPARAM mouseKeyFlags();
void setKeyDown(int virtualKey, bool down);

// Text input of SDL while the IME composes: the composition messages.
void translateTextEditing(const SDL_TextEditingEvent& event);
void translateTextInput(const SDL_TextInputEvent& event);
// DefWindowProcA's part for the IME messages.
LRESULT defaultImeProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::win32
