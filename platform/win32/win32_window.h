// Win32 windows, messages, timers, keyboard state and cursors (user32), over
// SDL2. A top-level window is one SDL window; a child window (the "Edit"
// control) has none and lives inside its parent. SDL events become the window
// messages of the window they belong to, queued on the one message queue of
// the main thread: everything here is for the main thread only.
//
// The client area of a top-level window is the fixed 1024 x 768 logical back
// buffer, which the device letterboxes into the SDL window: client coordinates
// are always in that logical space, and mouse positions are mapped back to it.
#pragma once

#include "win32_types.h"

struct SDL_Window;

struct HWND__ {
    SDL_Window* sdlWindow;  // null for a child window
};

namespace platform::win32 {

constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 768;

// Wraps an SDL window (made by the caller, who keeps owning it) in a window
// handle with no procedure, for code that only needs a device window. Free the
// handle with releaseWindowHandle before destroying the SDL window.
HWND wrapSdlWindow(SDL_Window* window);
void releaseWindowHandle(HWND window);

// The logical client point under a point of the SDL window (window pixels),
// through the letterbox; points in the bars map outside 0..1023 x 0..767.
POINT clientFromWindowPixels(HWND window, int x, int y);

}  // namespace platform::win32

// ---------------------------------------------------------------- handles and records

typedef struct HICON__* HICON;
typedef HICON HCURSOR;
typedef struct HMENU__* HMENU;
typedef struct HACCEL__* HACCEL;
typedef struct HBRUSH__* HBRUSH;
typedef struct HKL__* HKL;
typedef WORD ATOM;

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};

#define MAKEINTRESOURCEA(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#define GET_WHEEL_DELTA_WPARAM(wp) (static_cast<short>(HIWORD(wp)))

// ---------------------------------------------------------------- messages

#define WM_NULL 0x0000u
#define WM_CREATE 0x0001u
#define WM_DESTROY 0x0002u
#define WM_SIZE 0x0005u
#define WM_ACTIVATE 0x0006u
#define WM_CLOSE 0x0010u
#define WM_QUIT 0x0012u
#define WM_SETCURSOR 0x0020u
#define WM_NCDESTROY 0x0082u
#define WM_KEYDOWN 0x0100u
#define WM_KEYUP 0x0101u
#define WM_CHAR 0x0102u
#define WM_SYSKEYDOWN 0x0104u
#define WM_SYSKEYUP 0x0105u
#define WM_IME_STARTCOMPOSITION 0x010Du
#define WM_IME_ENDCOMPOSITION 0x010Eu
#define WM_IME_COMPOSITION 0x010Fu
#define WM_COMMAND 0x0111u
#define WM_SYSCOMMAND 0x0112u
#define WM_TIMER 0x0113u
#define WM_CTLCOLOREDIT 0x0133u
#define WM_CTLCOLORSTATIC 0x0138u
#define WM_MOUSEMOVE 0x0200u
#define WM_LBUTTONDOWN 0x0201u
#define WM_LBUTTONUP 0x0202u
#define WM_RBUTTONDOWN 0x0204u
#define WM_RBUTTONUP 0x0205u
#define WM_MBUTTONDOWN 0x0207u
#define WM_MBUTTONUP 0x0208u
#define WM_MOUSEWHEEL 0x020Au
#define WM_IME_NOTIFY 0x0282u
#define WM_USER 0x0400u

#define SIZE_RESTORED 0u
#define SIZE_MINIMIZED 1u
#define SIZE_MAXIMIZED 2u
#define SC_CLOSE 0xF060u
#define WA_INACTIVE 0u
#define WA_ACTIVE 1u
#define HTCLIENT 1
#define WHEEL_DELTA 120
#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u
#define MK_MBUTTON 0x0010u

#define PM_NOREMOVE 0x0000u
#define PM_REMOVE 0x0001u

// Queues a message for the window (null: a thread message). FALSE for a
// window that does not exist.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure at once and returns its result (0 when the
// window does not exist).
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Makes WM_QUIT with the code the next message taken once the queue is empty.
void PostQuitMessage(int exitCode);

// Takes the pending SDL events into the queue, then hands out the first queued
// message of the window (null: any) within the message range (0, 0: any);
// then WM_QUIT when posted; then WM_TIMER of a timer that is due. FALSE when
// nothing is waiting.
BOOL PeekMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// As PeekMessageA with PM_REMOVE, waiting until a message comes; 0 for WM_QUIT.
BOOL GetMessageA(LPMSG msg, HWND window, UINT filterMin, UINT filterMax);
// Adds the characters of the keys that SDL gives no text for (Backspace, Tab,
// Enter, Esc) as WM_CHAR; printable characters come from SDL text input.
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of the message's window; a WM_TIMER whose lParam holds a
// timer procedure calls that procedure instead.
LRESULT DispatchMessageA(const MSG* msg);

// WM_CLOSE destroys the window; WM_IME_COMPOSITION with a result posts its
// bytes as WM_CHAR; everything else is answered 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---------------------------------------------------------------- windows

#define WS_POPUP 0x80000000u
#define WS_CHILD 0x40000000u
#define WS_VISIBLE 0x10000000u
#define WS_CLIPSIBLINGS 0x04000000u
#define WS_CLIPCHILDREN 0x02000000u
#define WS_BORDER 0x00800000u
#define ES_MULTILINE 0x0004u
#define ES_WANTRETURN 0x1000u
#define CS_VREDRAW 0x0001u
#define CS_HREDRAW 0x0002u
#define COLOR_WINDOW 5
#define CW_USEDEFAULT (static_cast<int>(0x80000000u))
#define GWL_STYLE (-16)
#define GWLP_WNDPROC (-4)
#define GWLP_USERDATA (-21)
#define GW_HWNDNEXT 2u
#define GW_HWNDPREV 3u
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOW 5
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_ASYNCWINDOWPOS 0x4000u
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(static_cast<intptr_t>(-2)))

// Classes are looked up by name without regard to case; "Edit" is built in.
// 0 with ERROR_CLASS_ALREADY_EXISTS for a name already registered.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);

// A WS_CHILD window needs a parent and gets no SDL window; any other window is
// an SDL window with a GL surface, borderless for WS_POPUP, hidden until shown.
// Sends WM_CREATE before returning; a procedure answering -1 fails creation.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Sends WM_DESTROY to the window and then to its children, drops their queued
// messages and timers, and frees them (and the SDL window).
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
// TRUE when the window and every parent of it are WS_VISIBLE.
BOOL IsWindowVisible(HWND window);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// GW_HWNDNEXT and GW_HWNDPREV: the sibling made after (before) the window,
// the order in which Tab walks a dialog; null at either end.
HWND GetWindow(HWND window, UINT command);

LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);

// The stand-in draws no frame, so a window rectangle equals its client one.
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
// A top-level window's rectangle is its SDL window's, in screen pixels; its
// client rectangle is always the logical 1024 x 768.
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ClientToScreen(HWND window, LPPOINT point);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// ---------------------------------------------------------------- timers

// The timer's WM_TIMER is handed out by PeekMessageA when nothing else waits
// and the period has run out; with a procedure, DispatchMessageA calls it.
// Returns the timer id (1 when the id given is 0), 0 on failure.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---------------------------------------------------------------- keyboard and mouse

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_MBUTTON 0x04
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_PAUSE 0x13
#define VK_CAPITAL 0x14
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_SNAPSHOT 0x2C
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_NUMPAD0 0x60
#define VK_MULTIPLY 0x6A
#define VK_ADD 0x6B
#define VK_SUBTRACT 0x6D
#define VK_DECIMAL 0x6E
#define VK_DIVIDE 0x6F
#define VK_F1 0x70
#define VK_NUMLOCK 0x90
#define VK_SCROLL 0x91
#define VK_LSHIFT 0xA0
#define VK_RSHIFT 0xA1
#define VK_LCONTROL 0xA2
#define VK_RCONTROL 0xA3
#define VK_LMENU 0xA4
#define VK_RMENU 0xA5
#define VK_OEM_1 0xBA
#define VK_OEM_PLUS 0xBB
#define VK_OEM_COMMA 0xBC
#define VK_OEM_MINUS 0xBD
#define VK_OEM_PERIOD 0xBE
#define VK_OEM_2 0xBF
#define VK_OEM_3 0xC0
#define VK_OEM_4 0xDB
#define VK_OEM_5 0xDC
#define VK_OEM_6 0xDD
#define VK_OEM_7 0xDE

// The state of a key (or mouse button) as of the last message taken from the
// queue: bit 15 set while it is down, bit 0 toggled at every press.
SHORT GetKeyState(int virtualKey);

// Key messages and characters go to the focus window, the first top-level
// window made when none was set.
HWND SetFocus(HWND window);
HWND GetFocus();

// SDL_CaptureMouse: the window keeps the mouse while a button is held outside it.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();

#define IDC_ARROW MAKEINTRESOURCEA(32512)
// The system's own arrow is the only cursor; the program draws its cursors
// through the device. SetCursor only records which one is current.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);

// ---------------------------------------------------------------- resources

// The program carries no resource table: icons, menus and accelerator tables
// are not found (null), and there is nothing to translate.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
BOOL SetMenu(HWND window, HMENU menu);
BOOL DestroyMenu(HMENU menu);
HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name);
int TranslateAcceleratorA(HWND window, HACCEL table, LPMSG msg);

#define ERROR_CLASS_ALREADY_EXISTS 1410u
#define ERROR_CANNOT_FIND_WND_CLASS 1407u
#define ERROR_INVALID_WINDOW_HANDLE 1400u
