// The "Edit" control: a single-line text field of cp932 bytes with a caret,
// a text limit, password display and the IME's composition at the caret.
// It has no window of its own on the screen: the layer draws every visible
// edit child over the back buffer (platform/d3dx9/child_window_painter.h),
// asking the parent for its colours with WM_CTLCOLOREDIT as Windows does.
// Characters arrive as WM_CHAR (from SDL text input, two messages for a
// double-byte character, and the IME's result bytes); Left, Right, Home, End,
// Delete and Backspace edit; a left click takes the focus.
#pragma once

#include "win32_gdi.h"

#include <string>
#include <vector>

#define ES_PASSWORD 0x0020u
#define ES_AUTOHSCROLL 0x0080u

#define WM_SETTEXT 0x000Cu
#define WM_GETTEXT 0x000Du
#define WM_GETTEXTLENGTH 0x000Eu
#define WM_PAINT 0x000Fu
#define WM_SETFONT 0x0030u
#define WM_GETFONT 0x0031u
#define EM_LIMITTEXT 0x00C5u
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5u

namespace platform::win32 {

// The class procedure of "Edit" windows.
LRESULT CALLBACK editWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One visible edit child as it is drawn.
struct EditView {
    HWND window = nullptr;
    RECT rect{};           // in the parent's client area
    std::string text;      // cp932 as shown: '*' a character for ES_PASSWORD,
                           // the composition inserted at the caret
    size_t caret = 0;      // byte offset of the caret in text
    bool focused = false;  // the keyboard focus is here: draw the caret
    HFONT font = nullptr;  // null: the system font
    ControlColours colours;
    COLORREF background = 0xFFFFFF;  // the parent's brush, else the window colour
};

// The visible edit children of a window with a non-empty rectangle, in the
// order they were made; each asks the window for its colours first.
std::vector<EditView> visibleEdits(HWND parent);

}  // namespace platform::win32
