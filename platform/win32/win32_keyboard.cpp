// Keyboard and mouse state: the virtual keys of SDL scan codes, GetKeyState,
// the focus and capture windows (SDL_CaptureMouse) and the current cursor.
#include "win32_window_local.h"

#include <algorithm>

namespace platform::win32 {

namespace {

// Keeps the state of keys, focus, capture and cursor in messageState(), where the message code
// reads it. virtualKeyOf turns an SDL scan code into a virtual key and setKeyDown records the
// press or release; GetKeyState and mouseKeyFlags answer from that record. The answers therefore
// follow the events translated so far, not the keyboard at that instant. keyTarget chooses the
// window that receives keyboard and IME messages.
struct KeyPair {
    SDL_Scancode scancode;
    int virtualKey;
};

// Keys by position (scan code), as a Windows US layout names them.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},       {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},      {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},         {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},     {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},  {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},     {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},         {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},   {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},   {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},       {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},        {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},             {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},         {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},           {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK}, {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY}, {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},         {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0},        {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_LCTRL, VK_LCONTROL},      {SDL_SCANCODE_RCTRL, VK_RCONTROL},
    {SDL_SCANCODE_LSHIFT, VK_LSHIFT},       {SDL_SCANCODE_RSHIFT, VK_RSHIFT},
    {SDL_SCANCODE_LALT, VK_LMENU},          {SDL_SCANCODE_RALT, VK_RMENU},
};

}  // namespace

// translateKey names the generic key in its messages, while setKeyDown keeps the state of both the
// side key and the generic one.
int genericKey(int key) {
    switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU: return VK_MENU;
    default: return key;
    }
}

namespace {

// The key is an index and is not checked here: pass virtual-key codes only.
bool down(int key) { return (messageState().keys[static_cast<size_t>(key)] & 0x80) != 0; }

}  // namespace

// Keys that are consecutive in both numberings are computed, the rest looked up in kKeys. 0 means
// that the key has no virtual key, and translateKey then drops the event.
int virtualKeyOf(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL places 0 after 9 but the character codes place it before 1, so 0 needs its own line.
    // SDL_SCANCODE_3 gives '1' + 2 = '3'.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return VK_F1 + (scancode - SDL_SCANCODE_F1);
    // The keypad has the same order, so its 0 is in the table. SDL_SCANCODE_KP_5 gives VK_NUMPAD0
    // + 1 + 4, which is VK_NUMPAD5.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9) return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    for (const KeyPair& pair : kKeys) {
        if (pair.scancode == scancode) return pair.virtualKey;
    }
    return 0;
}

void setKeyDown(int virtualKey, bool isDown) {
    auto set = [](int key, bool keyDown) {
        BYTE& state = messageState().keys[static_cast<size_t>(key & 0xFF)];
        // Bit 0x01 is the toggle that GetKeyState reports for keys like Caps Lock. It flips only
        // when the key goes from up to down, so repeats leave it alone: from 0x00 a press gives
        // 0x81, the release 0x01 and the next press 0x80.
        if (keyDown && (state & 0x80) == 0) state ^= 0x01;
        state = static_cast<BYTE>(keyDown ? (state | 0x80) : (state & ~0x80));
    };
    set(virtualKey, isDown);
    // The side key must already be stored, as the generic state is worked out from both sides:
    // with both Shift keys held, releasing one leaves VK_SHIFT down. For VK_CONTROL, one above
    // VK_SHIFT, the formula gives VK_LSHIFT + 2, which is VK_LCONTROL.
    const int generic = genericKey(virtualKey);
    if (generic != virtualKey) {
        // The generic key is down while either side is: VK_SHIFT pairs with
        // VK_LSHIFT and VK_RSHIFT, VK_CONTROL and VK_MENU likewise.
        const int left = VK_LSHIFT + 2 * (generic - VK_SHIFT);
        set(generic, down(left) || down(left + 1));
    }
}

// Describes the state at the time of the call, so setKeyDown has to come first when a message is
// about the button itself.
WPARAM mouseKeyFlags() {
    WPARAM flags = 0;
    if (down(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (down(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (down(VK_MBUTTON)) flags |= MK_MBUTTON;
    if (down(VK_SHIFT)) flags |= MK_SHIFT;
    if (down(VK_CONTROL)) flags |= MK_CONTROL;
    return flags;
}

// Without a focus window, keys go to the first top-level window that has a procedure; null when
// there is none.
Window* keyTarget() {
    MessageState& state = messageState();
    if (state.focus != nullptr) return state.focus;
    for (Window* window : state.windows) {
        if (window->parent == nullptr && window->proc != nullptr) return window;
    }
    return nullptr;
}

}  // namespace platform::win32

using namespace platform::win32;

// The held state sits in the sign bit, so the result is negative while the key is down; the toggle
// is bit 0. Codes outside 0 to 255 give 0.
SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    const BYTE state = messageState().keys[static_cast<size_t>(virtualKey)];
    return static_cast<SHORT>(((state & 0x80) != 0 ? 0x8000 : 0) | (state & 0x01));
}

// Null clears the focus; a handle that is not live changes nothing. Null is also the result when
// no window had the focus, so it does not prove failure. Neither window is sent a message.
HWND SetFocus(HWND handle) {
    MessageState& state = messageState();
    Window* previous = state.focus;
    if (handle == nullptr) {
        state.focus = nullptr;
    } else if (Window* window = liveWindow(handle)) {
        state.focus = window;
    } else {
        return nullptr;
    }
    return previous;
}

// Can name a window even after SetFocus(nullptr), because keyTarget falls back to a top-level one.
HWND GetFocus() { return keyTarget(); }

HWND SetCapture(HWND handle) {
    MessageState& state = messageState();
    Window* previous = state.capture;
    if (Window* window = liveWindow(handle)) {
        state.capture = window;
        // SDL is called only once its video part is running; the capture window is recorded either
        // way.
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_CaptureMouse(SDL_TRUE);
    }
    return previous;
}

BOOL ReleaseCapture() {
    MessageState& state = messageState();
    // SDL's capture is released only if a window held it, so the call may be repeated.
    if (state.capture != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_CaptureMouse(SDL_FALSE);
    state.capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return messageState().capture; }

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    // The arrow stands for itself; no other cursor resource exists.
    return name == IDC_ARROW ? reinterpret_cast<HCURSOR>(const_cast<LPSTR>(IDC_ARROW)) : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR previous = messageState().cursor;
    messageState().cursor = cursor;
    return previous;
}
