// Windows and classes: CreateWindowExA makes an SDL window (SDL_CreateWindow)
// for every top-level window; geometry goes through SDL_GetWindowPosition,
// SDL_GetWindowSize, SDL_SetWindowPosition and SDL_SetWindowSize.
#include "win32_window_local.h"

#include "cp932.h"
#include "win32_edit.h"
#include "win32_sync.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::win32 {

namespace {

// All that is kept of a WNDCLASSEXA; its other fields are dropped once registration returns.
struct ClassRecord {
    WNDPROC proc;
    HCURSOR cursor;
};

// A null name folds to an empty string. The cast to unsigned char is needed because std::tolower
// is undefined for negative values, which bytes from 0x80 up are where char is signed.
std::string foldCase(LPCSTR name) {
    std::string folded = name != nullptr ? name : "";
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// The table is built on first use with "edit" already in it, so the control needs no registration.
// Keys are stored folded, so every lookup has to go through foldCase.
std::map<std::string, ClassRecord>& classes() {
    static std::map<std::string, ClassRecord> registered{{"edit", {editWindowProc, nullptr}}};
    return registered;
}

// Only drops the pointer: the caller still has to delete the window. The order of the others is
// kept, which GetWindow relies on, and a window not in the list changes nothing.
void forget(std::vector<Window*>& list, Window* window) {
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

// The letterbox of the logical client area in the SDL window: scale and the
// top-left of the picture, in window pixels.
struct Letterbox {
    float scale;
    float left, top;
};

// The smaller ratio wins, so the whole picture fits and the spare space is split into two bars. A
// 1280 x 720 window gives min(1.25, 0.9375) = 0.9375, a 960 x 720 picture, left 160 and top 0. A
// child has no SDL window, so it keeps the default size and gets scale 1 with no bars.
Letterbox letterboxOf(Window* window) {
    int width = kClientWidth, height = kClientHeight;
    if (window->sdlWindow != nullptr) SDL_GetWindowSize(window->sdlWindow, &width, &height);
    const float scale = std::min(width / static_cast<float>(kClientWidth), height / static_cast<float>(kClientHeight));
    const float w = std::floor(kClientWidth * scale + 0.5f), h = std::floor(kClientHeight * scale + 0.5f);
    // The fallback to 1 keeps clientFromWindowPixels from dividing by zero when the window reports
    // a zero size.
    return {scale > 0 ? scale : 1.0f, std::floor((width - w) / 2), std::floor((height - h) / 2)};
}

// Climbs from the window to its top-level parent, adding each child offset and finally the SDL
// window's screen position. A child at (10, 20) in a window at (100, 100) starts at (110, 120).
POINT windowOrigin(Window* window) {
    POINT origin{0, 0};
    for (; window != nullptr; window = window->parent) {
        if (window->sdlWindow != nullptr) {
            int x = 0, y = 0;
            SDL_GetWindowPosition(window->sdlWindow, &x, &y);
            origin.x += x;
            origin.y += y;
        } else {
            origin.x += window->childRect.left;
            origin.y += window->childRect.top;
        }
    }
    return origin;
}

}  // namespace

// ---------------------------------------------------------------- shared state

MessageState& messageState() {
    static MessageState state;
    return state;
}

// startedVideo is set only when this call did the starting, so DestroyWindow leaves alone a video
// subsystem that was already running.
bool startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    messageState().startedVideo = true;
    return true;
}

// The handle is compared with the list of live windows before anything reads through it, so a
// handle whose window was deleted is refused without touching freed memory.
Window* liveWindow(HWND handle) {
    auto& windows = messageState().windows;
    auto* window = static_cast<Window*>(handle);
    if (handle == nullptr || std::find(windows.begin(), windows.end(), window) == windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return window;
}

Window* windowOfSdlId(Uint32 id) {
    for (Window* window : messageState().windows) {
        if (window->sdlWindow != nullptr && SDL_GetWindowID(window->sdlWindow) == id) return window;
    }
    return nullptr;
}

// The record has no parent, so it counts as a top-level window: while it is listed, DestroyWindow
// does not stop SDL video.
HWND wrapSdlWindow(SDL_Window* sdlWindow) {
    auto* window = new Window;
    window->sdlWindow = sdlWindow;
    messageState().windows.push_back(window);
    return window;
}

// Unlike DestroyWindow, this sends no messages and leaves the SDL window open, as that belongs to
// the caller.
void releaseWindowHandle(HWND handle) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return;
    forget(messageState().windows, window);
    delete window;
}

// Undoes the letterbox: in a 1280 x 720 window, pixel (640, 360) becomes ((640 - 160) / 0.9375,
// 360 / 0.9375) = (512, 384). Flooring matters in the bars: at scale 2 the pixel just left of the
// picture gives -0.5, which truncation would turn into 0, a point inside the client area. For a
// dead handle the point comes back unchanged.
POINT clientFromWindowPixels(HWND handle, int x, int y) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return {x, y};
    const Letterbox box = letterboxOf(window);
    return {static_cast<LONG>(std::floor((x - box.left) / box.scale)),
            static_cast<LONG>(std::floor((y - box.top) / box.scale))};
}

}  // namespace platform::win32

using namespace platform::win32;

// ---------------------------------------------------------------- classes

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // emplace leaves an existing entry as it was, so a second registration under the same name
    // cannot replace the first procedure.
    auto [it, added] =
        classes().emplace(foldCase(windowClass->lpszClassName), ClassRecord{windowClass->lpfnWndProc, windowClass->hCursor});
    if (!added) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    // Never 0, which means failure. The built-in class counts too, so the first class registered
    // gets 0xC002.
    return static_cast<ATOM>(0xC000 + classes().size());
}

// The built-in class cannot be removed. Windows already made from a class keep working, since each
// holds its own copy of the procedure.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    const std::string name = foldCase(className);
    if (name == "edit" || classes().erase(name) == 0) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- creation and destruction

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto found = classes().find(foldCase(className));
    if (found == classes().end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // The parent is looked at only for WS_CHILD. Any other window is stored without one, so
    // destroying the window passed as parent does not destroy it.
    Window* parentWindow = nullptr;
    if ((style & WS_CHILD) != 0 && (parentWindow = liveWindow(parent)) == nullptr) return nullptr;

    MessageState& state = messageState();
    SDL_Window* sdlWindow = nullptr;
    if (parentWindow == nullptr) {
        if (!startVideo()) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
        // Created hidden, so a window whose procedure refuses WM_CREATE is never seen; ShowWindow
        // at the end reveals it.
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
        if ((style & WS_POPUP) != 0) flags |= SDL_WINDOW_BORDERLESS;
        // As in Win32, CW_USEDEFAULT in x decides for both coordinates, and y is then ignored.
        const int left = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x;
        const int top = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y;
        const std::string utf8Title = platform::cp932ToUtf8(title != nullptr ? title : "");
        // Zero or negative sizes are raised to 1.
        sdlWindow = SDL_CreateWindow(utf8Title.c_str(), left, top, std::max(width, 1), std::max(height, 1), flags);
        if (sdlWindow == nullptr) {
            SetLastError(ERROR_NOT_SUPPORTED);
            return nullptr;
        }
    }
    auto* window = new Window;
    // HWND__ gives sdlWindow no initial value, so it must be set here even when it is null: the
    // rest of the code tells a child by that null.
    window->sdlWindow = sdlWindow;
    window->proc = found->second.proc;
    window->style = style;
    window->parent = parentWindow;
    if (parentWindow != nullptr) {
        window->childRect = {x, y, x + width, y + height};
        parentWindow->children.push_back(window);
    }
    // Has to come before WM_CREATE: the procedure may already pass its handle to functions that
    // check it with liveWindow.
    state.windows.push_back(window);

    // The fields run cy, cx, y, x, hence height before width and y before x. The record lives on
    // the stack, so the procedure may use its address only during WM_CREATE.
    CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), title, className,
                         exStyle};
    // A refused window goes through the full DestroyWindow, so its procedure still gets WM_DESTROY
    // and WM_NCDESTROY.
    if (window->proc(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        return nullptr;
    }
    if ((style & WS_VISIBLE) != 0) ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

// The procedure sees WM_DESTROY while its children still exist and WM_NCDESTROY after they are
// gone. Only then are the references to the window dropped and the record freed.
BOOL DestroyWindow(HWND handle) {
    Window* window = liveWindow(handle);
    // A procedure that calls DestroyWindow again from WM_DESTROY gets FALSE here instead of
    // recursing.
    if (window == nullptr || window->destroying) return FALSE;
    window->destroying = true;
    MessageState& state = messageState();
    if (window->proc != nullptr) window->proc(window, WM_DESTROY, 0, 0);
    while (!window->children.empty()) DestroyWindow(window->children.back());
    if (window->proc != nullptr) window->proc(window, WM_NCDESTROY, 0, 0);

    // For a child, this removal is what lets the loop over children in the parent's DestroyWindow
    // reach its end.
    if (window->parent != nullptr) forget(window->parent->children, window);
    // Done after both messages, so anything the procedure posted or any timer it set while being
    // destroyed goes too; left behind, they would point at freed memory.
    std::erase_if(state.queue, [window](const QueuedMessage& m) { return m.msg.hwnd == window; });
    std::erase_if(state.timers, [window](const Timer& timer) { return timer.window == window; });
    if (state.focus == window) state.focus = nullptr;
    if (state.capture == window) ReleaseCapture();
    forget(state.windows, window);
    if (window->sdlWindow != nullptr) SDL_DestroyWindow(window->sdlWindow);
    delete window;

    // Children do not count, but handles from wrapSdlWindow do. Once video is stopped, the next
    // top-level CreateWindowExA starts it again through startVideo.
    const bool topLevelLeft = std::any_of(state.windows.begin(), state.windows.end(),
                                          [](const Window* w) { return w->parent == nullptr; });
    if (!topLevelLeft && state.startedVideo) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state.startedVideo = false;
    }
    return TRUE;
}

// Same search as liveWindow, but a dead handle is a normal answer here and sets no last error.
BOOL IsWindow(HWND handle) {
    auto& windows = messageState().windows;
    return std::find(windows.begin(), windows.end(), static_cast<Window*>(handle)) != windows.end() ? TRUE : FALSE;
}

// Every command except SW_HIDE shows the window. The result is the visibility before the call, not
// success. For a child only the style bit changes.
BOOL ShowWindow(HWND handle, int command) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return FALSE;
    const bool wasVisible = (window->style & WS_VISIBLE) != 0;
    if (command == SW_HIDE) {
        window->style &= ~WS_VISIBLE;
        if (window->sdlWindow != nullptr) SDL_HideWindow(window->sdlWindow);
    } else {
        window->style |= WS_VISIBLE;
        if (window->sdlWindow != nullptr) SDL_ShowWindow(window->sdlWindow);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle) { return liveWindow(handle) != nullptr ? TRUE : FALSE; }

BOOL IsWindowVisible(HWND handle) {
    for (Window* window = liveWindow(handle); window != nullptr; window = window->parent)
        if ((window->style & WS_VISIBLE) == 0) return FALSE;
    // Reached after the walk found every window visible, but also when the handle was dead and the
    // loop never ran; IsWindow turns that second case into FALSE.
    return IsWindow(handle);
}

// Every window is drawn again each frame, so there is nothing to mark.
BOOL InvalidateRect(HWND handle, const RECT*, BOOL) { return liveWindow(handle) != nullptr ? TRUE : FALSE; }

// Both lists are in creation order because new windows are appended. With siblings A, B, C, the
// next of B is C and the previous is A; the next of C is null, with no error set.
HWND GetWindow(HWND handle, UINT command) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return nullptr;
    const std::vector<Window*>* siblings = nullptr;
    // Declared outside the branch because siblings may point to it until the function returns.
    std::vector<Window*> topLevel;
    if (window->parent != nullptr) {
        siblings = &window->parent->children;
    } else {
        for (Window* w : messageState().windows)
            if (w->parent == nullptr) topLevel.push_back(w);
        siblings = &topLevel;
    }
    auto it = std::find(siblings->begin(), siblings->end(), window);
    if (command == GW_HWNDNEXT) return it + 1 != siblings->end() ? *(it + 1) : nullptr;
    if (command == GW_HWNDPREV) return it != siblings->begin() ? *(it - 1) : nullptr;
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

// ---------------------------------------------------------------- window words

LONG_PTR GetWindowLongPtrA(HWND handle, int index) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return 0;
    if (index == GWL_STYLE) return static_cast<LONG_PTR>(window->style);
    if (index == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(window->proc);
    if (index == GWLP_USERDATA) return window->userData;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

LONG_PTR SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return 0;
    // Read before the change, since the caller gets the old value back, for instance to chain to
    // the previous procedure with CallWindowProcA.
    const LONG_PTR previous = GetWindowLongPtrA(handle, index);
    if (index == GWL_STYLE) {
        // Of the style bits only WS_POPUP reaches the SDL window, through its border. Changing
        // WS_VISIBLE here alters what IsWindowVisible reports but does not show or hide anything.
        window->style = static_cast<DWORD>(value);
        if (window->sdlWindow != nullptr) {
            SDL_SetWindowBordered(window->sdlWindow, (window->style & WS_POPUP) != 0 ? SDL_FALSE : SDL_TRUE);
        }
    } else if (index == GWLP_WNDPROC) {
        window->proc = reinterpret_cast<WNDPROC>(value);
    } else if (index == GWLP_USERDATA) {
        window->userData = value;
    } else {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return previous;
}

// Keeps the low 32 bits, enough for a style; where pointers are 64 bits wide, a procedure needs
// GetWindowLongPtrA.
LONG GetWindowLongA(HWND window, int index) { return static_cast<LONG>(GetWindowLongPtrA(window, index)); }

LONG SetWindowLongA(HWND window, int index, LONG value) {
    // Going through DWORD stops sign extension: with a 64-bit LONG_PTR, -1 is stored as
    // 0xFFFFFFFF, and GetWindowLongA still reads it back as -1.
    return static_cast<LONG>(SetWindowLongPtrA(window, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
}

// ---------------------------------------------------------------- geometry

BOOL AdjustWindowRect(LPRECT rect, DWORD, BOOL) { return rect != nullptr ? TRUE : FALSE; }

BOOL GetWindowRect(HWND handle, LPRECT rect) {
    Window* window = liveWindow(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    const POINT origin = windowOrigin(window);
    // The size for a child; a top-level window's childRect stays empty, and SDL supplies the size
    // instead.
    int width = window->childRect.right - window->childRect.left;
    int height = window->childRect.bottom - window->childRect.top;
    if (window->sdlWindow != nullptr) SDL_GetWindowSize(window->sdlWindow, &width, &height);
    *rect = {origin.x, origin.y, origin.x + width, origin.y + height};
    return TRUE;
}

// For a top-level window this does not follow the real size: a 1280 x 720 window still reports
// 1024 x 768, while GetWindowRect reports 1280 x 720.
BOOL GetClientRect(HWND handle, LPRECT rect) {
    Window* window = liveWindow(handle);
    if (window == nullptr || rect == nullptr) return FALSE;
    if (window->sdlWindow != nullptr) {
        *rect = {0, 0, kClientWidth, kClientHeight};
    } else {
        *rect = {0, 0, window->childRect.right - window->childRect.left, window->childRect.bottom - window->childRect.top};
    }
    return TRUE;
}

// With a 1280 x 720 window at (100, 50), client (512, 384) becomes x = 100 + 160 + 480 = 740 and y
// = 50 + 360 = 410.
BOOL ClientToScreen(HWND handle, LPPOINT point) {
    Window* window = liveWindow(handle);
    if (window == nullptr || point == nullptr) return FALSE;
    const POINT origin = windowOrigin(window);
    const Letterbox box = letterboxOf(window);
    point->x = origin.x + static_cast<LONG>(std::floor(box.left + point->x * box.scale));
    point->y = origin.y + static_cast<LONG>(std::floor(box.top + point->y * box.scale));
    return TRUE;
}

// The reverse of ClientToScreen, though flooring both ways can lose a pixel when the scale is
// below 1: at 0.9375, client x 1 lands on the same pixel as 0 and comes back as 0.
BOOL ScreenToClient(HWND handle, LPPOINT point) {
    Window* window = liveWindow(handle);
    if (window == nullptr || point == nullptr) return FALSE;
    const POINT origin = windowOrigin(window);
    *point = clientFromWindowPixels(window, point->x - origin.x, point->y - origin.y);
    return TRUE;
}

// The insert-after handle is ignored, so the stacking order never changes here.
BOOL SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return FALSE;
    if (window->sdlWindow == nullptr) {
        if ((flags & SWP_NOMOVE) == 0) {
            // The new rectangle is computed in full from the old edges before it is assigned, so
            // the child keeps its size.
            window->childRect = {x, y, x + window->childRect.right - window->childRect.left,
                                 y + window->childRect.bottom - window->childRect.top};
        }
        // Runs after the move, so the size counts from the new corner: a child at (10, 10) sent to
        // (100, 100) with size 80 x 40 ends at (180, 140).
        if ((flags & SWP_NOSIZE) == 0) {
            window->childRect.right = window->childRect.left + width;
            window->childRect.bottom = window->childRect.top + height;
        }
    } else {
        if ((flags & SWP_NOMOVE) == 0) SDL_SetWindowPosition(window->sdlWindow, x, y);
        if ((flags & SWP_NOSIZE) == 0) SDL_SetWindowSize(window->sdlWindow, std::max(width, 1), std::max(height, 1));
    }
    // Last, so that a hidden window appears already in its new place and size.
    if ((flags & SWP_SHOWWINDOW) != 0) ShowWindow(window, SW_SHOWNORMAL);
    return TRUE;
}

// ---------------------------------------------------------------- resources

HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }
HMENU LoadMenuA(HINSTANCE, LPCSTR) { return nullptr; }
BOOL SetMenu(HWND window, HMENU) { return liveWindow(window) != nullptr ? TRUE : FALSE; }
BOOL DestroyMenu(HMENU menu) { return menu != nullptr ? TRUE : FALSE; }
HACCEL LoadAcceleratorsA(HINSTANCE, LPCSTR) { return nullptr; }
// 0 means not handled, so a usual message loop goes on to TranslateMessage and DispatchMessageA.
int TranslateAcceleratorA(HWND, HACCEL, LPMSG) { return 0; }
