// The main thread's message queue: SDL events (SDL_PollEvent,
// SDL_WaitEventTimeout) become window messages, timers become WM_TIMER.
#include "win32_window_local.h"

#include "win32_sync.h"

#include <algorithm>

namespace platform::win32 {

namespace {

// Turns SDL events into queued window messages and runs the Win32 message loop over them.
// PeekMessageA first translates the waiting SDL events, then looks for a queued message, a posted
// quit and a due timer, in that order. GetMessageA repeats this with short waits, and
// DispatchMessageA hands the message to a timer callback or the window procedure. Queue, timers
// and quit flag are shared through messageState(). Keyboard and IME messages get their window only
// when they are taken.
LPARAM clientPointParam(Window* window, int x, int y) {
    const POINT p = clientFromWindowPixels(window, x, y);
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

void translateWindowEvent(Window* window, const SDL_WindowEvent& event) {
    // WM_SIZE reports these constants whatever size the SDL event gives, so the receiver does not
    // see the real pixel size.
    const LPARAM clientSize = MAKELPARAM(kClientWidth, kClientHeight);
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: postMessage(window, WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED: postMessage(window, WM_SIZE, SIZE_RESTORED, clientSize); break;
    case SDL_WINDOWEVENT_MINIMIZED: postMessage(window, WM_SIZE, SIZE_MINIMIZED, 0); break;
    case SDL_WINDOWEVENT_MAXIMIZED: postMessage(window, WM_SIZE, SIZE_MAXIMIZED, clientSize); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: postMessage(window, WM_ACTIVATE, WA_ACTIVE, 0); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: postMessage(window, WM_ACTIVATE, WA_INACTIVE, 0); break;
    default: break;
    }
}

void translateKey(const SDL_KeyboardEvent& event) {
    const int key = virtualKeyOf(event.keysym.scancode);
    if (key == 0) return;
    const bool down = event.state == SDL_PRESSED;
    // Must be read before setKeyDown changes the state. It tells a repeat from a first press: the
    // flags are 1 for a first press, 0x40000001 for a repeat and 0xC0000001 for a release.
    const bool wasDown = (GetKeyState(key) & 0x8000) != 0;
    setKeyDown(key, down);
    const int named = genericKey(key);
    // Repeat count 1, previous state in bit 30, transition in bit 31.
    const LPARAM flags = 1 | (wasDown ? (1 << 30) : 0) | (down ? 0 : static_cast<LPARAM>(1u << 31));
    // Read after setKeyDown, so pressing Alt itself already counts as WM_SYSKEYDOWN. On its
    // release Alt is no longer down, which is why the line below also tests for VK_MENU.
    const bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt || named == VK_MENU ? WM_SYSKEYUP : WM_KEYUP);
    // The message names VK_SHIFT, not VK_LSHIFT; a receiver that needs the side asks GetKeyState.
    postToFocus(message, static_cast<WPARAM>(named), flags);
}

void translateButton(Window* window, const SDL_MouseButtonEvent& event) {
    int key = 0;
    UINT downMessage = 0;
    switch (event.button) {
    case SDL_BUTTON_LEFT: key = VK_LBUTTON, downMessage = WM_LBUTTONDOWN; break;
    case SDL_BUTTON_RIGHT: key = VK_RBUTTON, downMessage = WM_RBUTTONDOWN; break;
    case SDL_BUTTON_MIDDLE: key = VK_MBUTTON, downMessage = WM_MBUTTONDOWN; break;
    default: return;
    }
    const bool down = event.state == SDL_PRESSED;
    // Comes before mouseKeyFlags() below, so a press message includes its own button in the flags
    // and a release message does not.
    setKeyDown(key, down);
    MessageState& state = messageState();
    // Kept in SDL window pixels, not in client coordinates.
    state.lastMouseX = event.x;
    state.lastMouseY = event.y;
    // The up message of each button follows its down message. A visible
    // child under the pointer (an edit field) gets the click, in its own
    // coordinates, as Windows hands clicks to the window under the pointer.
    const POINT p = clientFromWindowPixels(window, event.x, event.y);
    Window* target = window;
    LPARAM where = clientPointParam(window, event.x, event.y);
    // The loop does not stop at a hit, so where children overlap the last one in the list gets the
    // click.
    for (Window* child : window->children) {
        const RECT& r = child->childRect;
        // The right and bottom edges are outside: a child from x 100 to 200 takes 100 but not 200.
        // A click at (130, 45) on a child placed at (100, 40) reaches it as (30, 5).
        if ((child->style & WS_VISIBLE) != 0 && p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) {
            target = child;
            where = MAKELPARAM(static_cast<WORD>(p.x - r.left), static_cast<WORD>(p.y - r.top));
        }
    }
    postMessage(target, down ? downMessage : downMessage + 1, mouseKeyFlags(), where);
}

}  // namespace

namespace {

// Time and pointer position are those of the moment of posting, not of the moment the message is
// taken. The position is in desktop coordinates.
MSG makeMessage(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    return MSG{window, message, wParam, lParam, timeGetTime(), POINT{x, y}};
}

}  // namespace

void postMessage(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
    messageState().queue.push_back(QueuedMessage{makeMessage(window, message, wParam, lParam), false, nullptr});
}

// The window stays null and the flag true, so that destination() picks the receiver late: if the
// program moves the focus while handling one key, the keys already queued behind it go to the new
// window.
void postToFocus(UINT message, WPARAM wParam, LPARAM lParam, std::shared_ptr<const ImeSnapshot> ime) {
    messageState().queue.push_back(QueuedMessage{makeMessage(nullptr, message, wParam, lParam), true, std::move(ime)});
}

void translateSdlEvent(const SDL_Event& event) {
    MessageState& state = messageState();
    switch (event.type) {
    case SDL_QUIT:
        // A request to end from outside (a signal): close every top-level window.
        for (Window* window : state.windows) {
            if (window->parent == nullptr && window->proc != nullptr) postMessage(window, WM_CLOSE, 0, 0);
        }
        break;
    case SDL_WINDOWEVENT:
        // An event for which windowOfSdlId finds no window is dropped, here and in the mouse
        // cases.
        if (Window* window = windowOfSdlId(event.window.windowID)) translateWindowEvent(window, event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(event.key); break;
    case SDL_TEXTEDITING: translateTextEditing(event.edit); break;
    case SDL_TEXTINPUT: translateTextInput(event.text); break;
    case SDL_MOUSEMOTION:
        if (Window* window = windowOfSdlId(event.motion.windowID)) {
            state.lastMouseX = event.motion.x;
            state.lastMouseY = event.motion.y;
            // Goes ahead of the move, as on Windows, so the window can choose its cursor first.
            // The low word holds the hit test, the high word the mouse message.
            postMessage(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
            postMessage(window, WM_MOUSEMOVE, mouseKeyFlags(), clientPointParam(window, event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (Window* window = windowOfSdlId(event.button.windowID)) translateButton(window, event.button);
        break;
    case SDL_MOUSEWHEEL:
        if (Window* window = windowOfSdlId(event.wheel.windowID)) {
            int notches = event.wheel.y;
            // SDL reverses the sign for flipped scrolling; this turns it back, so that a positive
            // count again means away from the user.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // A purely horizontal movement has no vertical notches and sends nothing.
            if (notches == 0) break;
            // The wheel message carries screen coordinates.
            POINT at = clientFromWindowPixels(window, event.wheel.mouseX, event.wheel.mouseY);
            ClientToScreen(window, &at);
            // The distance is signed and travels in the high word: two notches towards the user
            // are -240, stored as 0xFF10. The receiver must read that word as a signed number.
            postMessage(window, WM_MOUSEWHEEL,
                        MAKEWPARAM(static_cast<WORD>(mouseKeyFlags()), static_cast<WORD>(notches * WHEEL_DELTA)),
                        MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        }
        break;
    default: break;
    }
}

}  // namespace platform::win32

using namespace platform::win32;

namespace {

// The window a queued message goes to now.
HWND destination(const QueuedMessage& queued) { return queued.toFocus ? keyTarget() : queued.msg.hwnd; }

// Both limits 0 mean no filter; otherwise both ends are included. A window filter tests the
// present destination, so a queued key matches the window that has the focus now.
bool matches(const QueuedMessage& queued, HWND window, UINT filterMin, UINT filterMax) {
    const MSG& msg = queued.msg;
    if (window != nullptr && destination(queued) != window) return false;
    return (filterMin == 0 && filterMax == 0) || (msg.message >= filterMin && msg.message <= filterMax);
}

void pumpSdlEvents() {
    // Before SDL's video part is started there are no window events to fetch; posted messages and
    // timers work without it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) translateSdlEvent(event);
}

// The timer that is due, moved on by its period; null when none is.
Timer* dueTimer(HWND window) {
    const DWORD now = timeGetTime();
    for (Timer& timer : messageState().timers) {
        if (window != nullptr && timer.window != window) continue;
        // The difference is taken unsigned and read as signed, so it stays right when the
        // millisecond counter wraps: due 0xFFFFFFF0 and now 0x10 give 32, which is due.
        if (static_cast<int32_t>(now - timer.due) >= 0) {
            // Counted from now and not from the old due time, so a timer that is late fires once
            // instead of catching up on missed periods.
            timer.due = now + timer.period;
            return &timer;
        }
    }
    return nullptr;
}

// Milliseconds until the next timer is due (capped, so SDL is polled often).
Uint32 timeToNextTimer() {
    const DWORD now = timeGetTime();
    int32_t wait = 10;
    for (const Timer& timer : messageState().timers) wait = std::min(wait, static_cast<int32_t>(timer.due - now));
    // An overdue timer gives a negative wait, which would become a huge unsigned number without
    // the lower bound of 0.
    return static_cast<Uint32>(std::max(wait, 0));
}

}  // namespace

// ---------------------------------------------------------------- the queue

BOOL PostMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = nullptr;
    // Null is allowed and queues a message without a window; a handle that is no longer live is
    // refused.
    if (handle != nullptr && (window = liveWindow(handle)) == nullptr) return FALSE;
    postMessage(window, message, wParam, lParam);
    return TRUE;
}

// Calls the procedure at once, past the queue and ahead of messages waiting there. A result of 0
// can also mean that there was no live window to call.
LRESULT SendMessageA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = liveWindow(handle);
    if (window == nullptr || window->proc == nullptr) return 0;
    return window->proc(window, message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    // Only a flag, not a queue entry: messages posted before or after this call are still
    // delivered first, and PeekMessageA makes the WM_QUIT when none matches.
    messageState().quitPosted = true;
    messageState().quitCode = exitCode;
}

BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove) {
    if (msg == nullptr) return FALSE;
    pumpSdlEvents();
    MessageState& state = messageState();
    // Takes the oldest match; messages that the filter passes over keep their place.
    auto found = std::find_if(state.queue.begin(), state.queue.end(),
                              [&](const QueuedMessage& m) { return matches(m, window, filterMin, filterMax); });
    if (found != state.queue.end()) {
        *msg = found->msg;
        // The receiver is settled here and can be null when no window takes the keyboard.
        msg->hwnd = destination(*found);
        // Makes the message's composition the one that ImmGetCompositionStringA reads, so the text
        // fits the message in hand and not the newest event. This also happens when the message is
        // only looked at.
        if (found->ime != nullptr) state.ime = *found->ime;
        if ((remove & PM_REMOVE) != 0) state.queue.erase(found);
        return TRUE;
    }
    // The filter does not apply to WM_QUIT, so a loop that waits for a narrow range still ends.
    // Removing it clears the flag, and a later loop can run again.
    if (state.quitPosted) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(state.quitCode), 0, timeGetTime(), {}};
        if ((remove & PM_REMOVE) != 0) state.quitPosted = false;
        return TRUE;
    }
    // Timer messages are made on demand and not queued, so they come after the other work and
    // cannot pile up while the program is busy.
    if ((filterMin == 0 && filterMax == 0) || (WM_TIMER >= filterMin && WM_TIMER <= filterMax)) {
        if (Timer* timer = dueTimer(window)) {
            *msg = MSG{timer->window, WM_TIMER, timer->id, reinterpret_cast<LPARAM>(timer->proc), timeGetTime(), {}};
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) return FALSE;
    while (PeekMessageA(msg, window, filterMin, filterMax, PM_REMOVE) == FALSE) {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
            // With a null event SDL leaves what arrives in its own queue, where the next
            // PeekMessageA finds and translates it. The wait is at most 10 ms, so timers are
            // served as well.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(timeToNextTimer()));
        } else {
            Sleep(timeToNextTimer());
        }
    }
    // FALSE for WM_QUIT is what ends the usual while (GetMessageA(...)) loop.
    return msg->message != WM_QUIT ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    // Printable characters are not made here: they arrive as SDL text input, and translating their
    // keys too would enter them twice.
    if (msg == nullptr || msg->message != WM_KEYDOWN) return FALSE;
    switch (msg->wParam) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE: {
        // The character is the next message taken, ahead of anything queued.
        auto& queue = messageState().queue;
        // The copy keeps the window of the key message, so the character follows it even if the
        // focus moves. wParam can stay as it is, since these four key codes equal their control
        // characters: Backspace and Tab are 8 and 9, Return 13, Escape 27.
        queue.push_front(QueuedMessage{*msg, false, nullptr});
        queue.front().msg.message = WM_CHAR;
        return TRUE;
    }
    default: return FALSE;
    }
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    // lParam holds the callback given to SetTimer. With one, the window procedure is not called;
    // without one, WM_TIMER goes to the window like other messages.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    return SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return 0;
    switch (message) {
    // Destroying is the default, so a window that wants to ask the user first must handle WM_CLOSE
    // itself and not pass it on.
    case WM_CLOSE: DestroyWindow(window); return 0;
    // The system close command asks the window to close, as its close box does.
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before
        // comparing. WM_CLOSE is sent to the window's own procedure, which can then still refuse.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_NOTIFY: return defaultImeProc(window, message, wParam, lParam);
    default: return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}

// ---------------------------------------------------------------- timers

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    Window* window = nullptr;
    if (handle != nullptr && (window = liveWindow(handle)) == nullptr) return 0;
    // Shorter periods are raised to 10 ms: a request for 1 ms runs every 10.
    const UINT period = std::max(elapse, 10u);
    auto& timers = messageState().timers;
    // Window and id together name a timer, so setting it again replaces the old one and restarts
    // its period.
    std::erase_if(timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    timers.push_back(Timer{window, id, period, proc, timeGetTime() + period});
    // 0 would mean failure, so a timer with id 0 reports 1. It is stored under 0, the id that
    // KillTimer compares.
    return id != 0 ? id : 1;
}

// The handle is only compared, so it need not be live. As timer messages are not queued, none is
// left waiting afterwards; FALSE means that no such timer was set.
BOOL KillTimer(HWND window, UINT_PTR id) {
    auto& timers = messageState().timers;
    const size_t removed = std::erase_if(timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    return removed != 0 ? TRUE : FALSE;
}
