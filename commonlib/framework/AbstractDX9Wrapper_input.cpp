// The framework's window procedure, the hidden edit child that takes the
// keyboard while the IME composes, and the routing of keys, characters,
// mouse and wheel: the framework's own components first, then the layers
// from the last to the first that the modal filter lets through.
#include "commonlib/framework/AbstractDX9Wrapper.h"

#include "commonlib/gui/QZComponent.h"

#include <imm.h>
#include <mmsystem.h>

namespace QZCommonLib {

namespace {

// One bit per button, so heldButtons_ can hold several at once: left and right together give 5.
// The wheel values use further bits but go only into an event's button field, never into
// heldButtons_, since a wheel turn has no release.
constexpr DWORD kLeft = 1, kMiddle = 2, kRight = 4;
constexpr DWORD kWheelAway = 8, kWheelToward = 16;
// Event kinds are plain values to compare for equality, not flags: kMoved is 5, which is also
// kPressed | kRepeat.
constexpr DWORD kPressed = 1, kReleased = 2, kRepeat = 4, kMoved = 5;
constexpr size_t kCompositionBytes = 1024;

// The widget edit code of a virtual key, or -1.
int editKeyOf(WPARAM key) {
    // Codes 4 and 5 are not produced here. The -1 for other keys makes onKeyDown skip the widget.
    switch (key) {
    case VK_UP: return 0;
    case VK_DOWN: return 1;
    case VK_LEFT: return 2;
    case VK_RIGHT: return 3;
    case VK_INSERT: return 6;
    case VK_DELETE: return 7;
    case VK_HOME: return 8;
    case VK_END: return 9;
    default: return -1;
    }
}

}  // namespace

// ---------------------------------------------------------------- trampolines

LRESULT CALLBACK AbstractDX9Wrapper::windowTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Without an instance the default procedure must answer: a zero result for WM_NCCREATE would
    // make the window's creation fail.
    if (instance_ == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return instance_->windowProc(window, message, wParam, lParam);
}

LRESULT CALLBACK AbstractDX9Wrapper::editTrampoline(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (instance_ == nullptr) return 0;
    return instance_->editChildProc(window, message, wParam, lParam);
}

void CALLBACK AbstractDX9Wrapper::timerTrampoline(HWND window, UINT message, UINT_PTR id, DWORD time) {
    if (instance_ != nullptr) instance_->onTimer(window, message, id, time);
}

// ---------------------------------------------------------------- window procedure

LRESULT AbstractDX9Wrapper::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The child has no size, so it can hold the keyboard focus without showing on the screen.
        editChild_ = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_WANTRETURN | ES_MULTILINE,
                                     0, 0, 0, 0, window, nullptr, instanceHandle_, nullptr);
        // From here on the child's messages go to editChildProc. The control's own procedure is
        // kept because WM_CLOSE puts it back.
        if (editChild_ != nullptr)
            editOwnProc_ = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(editChild_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editTrampoline)));
        keyboardLayout_ = GetKeyboardLayout(0);
        composing_ = false;
        break;
    case WM_DESTROY:
        closing_ = true;
        loseDevice();
        releaseDevice();
        PostQuitMessage(0);
        // Children outlive their parent's WM_DESTROY, so the edit child may still get messages
        // after this. The null window_ stops editChildProc from giving the focus back to a dying
        // window.
        window_ = nullptr;
        editChild_ = nullptr;
        return 0;
    case WM_SIZE:
        // Sizes also arrive before the device exists, and a minimised window must not shrink the
        // back buffer.
        if (present_.Windowed && device_ != nullptr && wParam != SIZE_MINIMIZED) {
            if (wParam == SIZE_MAXIMIZED && windowed_) {
                toggleFullScreen();
            } else {
                // Direct3D reads a zero size in windowed mode as a request to take the window's
                // own, so each side is at least 1: a client area of 0 by 300 gives 1 by 300.
                present_.BackBufferWidth = LOWORD(lParam) != 0 ? LOWORD(lParam) : 1;
                present_.BackBufferHeight = HIWORD(lParam) != 0 ? HIWORD(lParam) : 1;
            }
            // A lost device is not reset here, but present_ already carries the new size for a
            // later reset.
            if (!lost_ && (wParam == SIZE_MAXIMIZED || wParam == SIZE_RESTORED)) resetDevice();
        }
        break;
    case WM_ACTIVATE:
        active_ = LOWORD(wParam) != WA_INACTIVE;
        if (windowed_ && active_) GetWindowRect(window, &savedRect_);
        break;
    case WM_CLOSE:
        closing_ = true;
        if (editChild_ != nullptr) {
            // The control gets its own procedure back before it is destroyed, so that it handles
            // its final messages and frees what it holds itself. DestroyWindow on the main window
            // then runs the WM_DESTROY case before it returns.
            SetWindowLongPtrA(editChild_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editOwnProc_));
            DestroyWindow(editChild_);
            editChild_ = nullptr;
        }
        DestroyWindow(window);
        return 0;
    case WM_SETCURSOR:
        // Only the client area swaps the system cursor for the device's. Returning TRUE keeps the
        // default procedure from setting the system cursor again.
        if (device_ != nullptr && LOWORD(lParam) == HTCLIENT) {
            SetCursor(nullptr);
            device_->ShowCursor(TRUE);
            return TRUE;
        }
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == exitCommandId_) {
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        LRESULT result = 0;
        onCtlColor(window, wParam, lParam, &result);
        if (result != 0) return result;
        break;
    }
    case WM_KEYDOWN: onKeyDown(wParam); break;
    case WM_KEYUP: onKeyUp(wParam); break;
    case WM_CHAR: passCharacter(wParam); return 1;
    case WM_MOUSEMOVE: onMouseMove(lParam); break;
    case WM_LBUTTONDOWN: onButtonDown(window, kLeft, wParam, lParam); break;
    case WM_MBUTTONDOWN: onButtonDown(window, kMiddle, wParam, lParam); break;
    case WM_RBUTTONDOWN: onButtonDown(window, kRight, wParam, lParam); break;
    case WM_LBUTTONUP: onButtonUp(kLeft, wParam, lParam); break;
    case WM_MBUTTONUP: onButtonUp(kMiddle, wParam, lParam); break;
    case WM_RBUTTONUP: onButtonUp(kRight, wParam, lParam); break;
    case WM_MOUSEWHEEL: onMouseWheel(wParam, lParam); break;
    case WM_IME_NOTIFY:
        // The edit child takes the keyboard while the IME is open.
        if (wParam == IMN_SETOPENSTATUS && editChild_ != nullptr) SetFocus(editChild_);
        return 1;
    case WM_USER: onHeldButton(); break;
    default: break;
    }
    // Cases that end in break are also given to the default procedure; those that return withhold
    // the message from it.
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT AbstractDX9Wrapper::editChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_IME_STARTCOMPOSITION: composing_ = true; break;
    case WM_IME_ENDCOMPOSITION: composing_ = false; break;
    case WM_CHAR:
        // While composing only the editing characters pass, and only once
        // the composition is empty.
        if (!composing_ || (composition_.empty() && (wParam == 8 || wParam == 10 || wParam == 13)))
            passCharacter(wParam);
        break;
    case WM_IME_COMPOSITION: onImeComposition(window, lParam); break;
    case WM_IME_NOTIFY:
        if (wParam == IMN_SETOPENSTATUS) {
            // The notification says only that the open status changed, so the status is asked for.
            // On closing, the keyboard goes back to the main window, the reverse of what
            // windowProc does with the same notification.
            HIMC context = ImmGetContext(window);
            const bool open = ImmGetOpenStatus(context) != FALSE;
            ImmReleaseContext(window, context);
            if (!open && window_ != nullptr) SetFocus(window_);
        }
        break;
    default: break;
    }
    return 0;
}

void AbstractDX9Wrapper::onImeComposition(HWND window, LPARAM lParam) {
    HIMC context = ImmGetContext(window);
    char buffer[kCompositionBytes];
    // One message can carry both a finished result and the start of the next composition, so the
    // result is handled first and its clear cannot wipe the new text.
    if ((lParam & GCS_RESULTSTR) != 0) {
        const LONG length = ImmGetCompositionStringA(context, GCS_RESULTSTR, buffer, sizeof(buffer));
        composition_.clear();
        // The text goes in byte by byte, so a double-byte character takes two charInput calls. An
        // error length is negative and runs no loop. The focus is read anew for each byte because
        // charInput may move it, and the unsigned cast passes byte 0x82 as 130, not -126.
        for (LONG i = 0; i < length; ++i) {
            if (QZComponent* focus = QZComponent::focus()) focus->charInput(static_cast<unsigned char>(buffer[i]));
        }
    }
    if ((lParam & GCS_COMPSTR) != 0) {
        // The attributes hold one byte for each byte of the composition text, so both strings are
        // taken from the same message. An error or empty length leaves an empty string.
        LONG length = ImmGetCompositionStringA(context, GCS_COMPATTR, buffer, sizeof(buffer));
        compositionAttributes_.assign(buffer, static_cast<size_t>(length > 0 ? length : 0));
        length = ImmGetCompositionStringA(context, GCS_COMPSTR, buffer, sizeof(buffer));
        composition_.assign(buffer, static_cast<size_t>(length > 0 ? length : 0));
    }
    // A message with neither flag means the composition was cancelled.
    if ((lParam & (GCS_RESULTSTR | GCS_COMPSTR)) == 0) composition_.clear();
    ImmReleaseContext(window, context);
}

void AbstractDX9Wrapper::passCharacter(WPARAM character) {
    QZComponent* focus = QZComponent::focus();
    if (focus == nullptr) return;
    // Enter arrives as carriage return 13 and is passed on as line feed 10; other characters keep
    // their low byte.
    focus->charInput(character == 13 ? 10 : static_cast<unsigned char>(character));
}

// ---------------------------------------------------------------- routing

template <class F>
bool AbstractDX9Wrapper::forLayersFromLast(F f) {
    // Counting from size down to 1 keeps the unsigned index from wrapping: three layers are
    // visited as 2, 1, 0, and no layers give false. A callback returning true ends the walk; one
    // returning false lets every unblocked layer see the event.
    for (size_t i = layers_.size(); i > 0; --i) {
        IScreenManager* target = layers_[i - 1].get();
        if (!isLayerBlocked(target) && f(target)) return true;
    }
    return false;
}

DWORD AbstractDX9Wrapper::getModifierMask() const {
    constexpr int keys[] = {VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU,
                            VK_RMENU,  VK_PRIOR,  VK_NEXT,     VK_UP,       VK_DOWN};
    DWORD mask = 0;
    // The bit is the key's place in the array, so its order is part of the event format: left
    // shift is 1 and left control 4, together 5. The high bit of GetKeyState means down; the low
    // toggle bit is ignored.
    for (size_t bit = 0; bit < std::size(keys); ++bit) {
        if ((GetKeyState(keys[bit]) & 0x8000) != 0) mask |= 1u << bit;
    }
    return mask;
}

QZMouseEvent AbstractDX9Wrapper::mouseEvent(DWORD kind, DWORD button, int x, int y) const {
    QZMouseEvent event;
    event.kind = kind;
    event.time = timeGetTime();
    event.modifiers = getModifierMask();
    // Callers update heldButtons_ first, so a press event includes its own button and a release
    // event no longer does.
    event.buttons = heldButtons_;
    event.button = button;
    event.x = x;
    event.y = y;
    return event;
}

void AbstractDX9Wrapper::onKeyDown(WPARAM key) {
    const QZKeyEvent event{0, timeGetTime(), static_cast<std::uint32_t>(key)};
    forLayersFromLast([&](IScreenManager* target) {
        target->keyPressed(&event);
        return false;
    });
    // The focus is read after the layers have run, because a layer may have moved it while
    // handling the key.
    const int code = editKeyOf(key);
    if (QZComponent* focus = QZComponent::focus(); focus != nullptr && code >= 0) focus->keyInput(code);
}

void AbstractDX9Wrapper::onKeyUp(WPARAM key) {
    // Windows sends no WM_KEYDOWN for Print Screen, so the screenshot is taken on release. The
    // layers still get the key.
    if (key == VK_SNAPSHOT) saveScreenshot(screenshotName_.c_str());
    const QZKeyEvent event{0, timeGetTime(), static_cast<std::uint32_t>(key)};
    forLayersFromLast([&](IScreenManager* target) {
        target->keyReleased(&event);
        return false;
    });
}

void AbstractDX9Wrapper::onMouseMove(LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    if (windowDrag_) {
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        // During a drag lastMouseX_ and lastMouseY_ stay at the press point, and the window moves
        // until the cursor is over that point again. With the origin at 100, the press at 30 and
        // the cursor now at 37, left becomes 107. Updating the last position here would break
        // this.
        const LONG left = origin.x + (x - lastMouseX_), top = origin.y + (y - lastMouseY_);
        if (left != 0 || top != 0) {
            // Right and bottom are shifted while left and top still hold the old values, which
            // keeps the size: 100 to 900 moved to 107 becomes 107 to 907.
            savedRect_.right += left - savedRect_.left;
            savedRect_.bottom += top - savedRect_.top;
            savedRect_.left = left;
            savedRect_.top = top;
            SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_ASYNCWINDOWPOS);
        }
        return;
    }
    lastMouseX_ = x;
    lastMouseY_ = y;
    const QZMouseEvent event = mouseEvent(kMoved, 0, x, y);
    bool handled = false;
    // The result is not used: the layers get the move even when a component handled it, until one
    // returns true.
    dispatchMouseMoved(&event, &handled);
    forLayersFromLast([&](IScreenManager* target) { return target->mouseMoved(&event, buttonHeld_); });
}

void AbstractDX9Wrapper::onMouseWheel(WPARAM wParam, LPARAM lParam) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Wheel messages carry screen coordinates, unlike the other mouse messages, so they are
    // converted before use.
    ScreenToClient(window_, &at);
    lastMouseX_ = at.x;
    lastMouseY_ = at.y;
    QZMouseEvent event;  // kind and modifiers stay 0
    event.time = timeGetTime();
    event.buttons = heldButtons_;
    event.button = delta < 0 ? kWheelToward : kWheelAway;
    // Both branches give a positive count, as the direction is already in button: a delta of -240
    // gives kWheelToward with 2 notches.
    event.notches = static_cast<std::uint32_t>(delta < 0 ? delta / -WHEEL_DELTA : delta / WHEEL_DELTA);
    event.x = at.x;
    event.y = at.y;
    bool handled = false;
    if (dispatchMousePressed(&event, &handled)) return;
    forLayersFromLast([&](IScreenManager* target) { return target->mousePressed(&event); });
}

void AbstractDX9Wrapper::onButtonDown(HWND window, DWORD button, WPARAM, LPARAM lParam) {
    heldButtons_ |= button;
    lastMouseX_ = GET_X_LPARAM(lParam);
    lastMouseY_ = GET_Y_LPARAM(lParam);
    const QZMouseEvent event = mouseEvent(kPressed, button, lastMouseX_, lastMouseY_);
    bool handled = false;
    // A press taken by a component ends here: no layer sees it, and neither mouse capture nor a
    // window drag starts.
    if (dispatchMousePressed(&event, &handled)) return;
    const bool layerTook = forLayersFromLast([&](IScreenManager* target) { return target->mousePressed(&event); });
    // The first button held owns the capture. If right is pressed while left is held, heldButton_
    // stays left.
    if (buttonHeld_) return;
    buttonHeld_ = true;
    heldButton_ = button;
    // A right press that nobody took drags the borderless window.
    windowDrag_ = button == kRight && !layerTook && windowed_;
    // With the capture set, moves and the release still arrive when the cursor has left the
    // window.
    SetCapture(window);
}

void AbstractDX9Wrapper::onButtonUp(DWORD button, WPARAM, LPARAM lParam) {
    heldButtons_ &= ~button;
    // Only the button that began the hold ends it, and this comes before the dispatch so that a
    // component taking the release cannot leave the capture or the drag on.
    if (buttonHeld_ && heldButton_ == button) {
        ReleaseCapture();
        buttonHeld_ = false;
        windowDrag_ = false;
    }
    lastMouseX_ = GET_X_LPARAM(lParam);
    lastMouseY_ = GET_Y_LPARAM(lParam);
    const QZMouseEvent event = mouseEvent(kReleased, button, lastMouseX_, lastMouseY_);
    bool handled = false;
    if (dispatchMouseReleased(&event, &handled)) return;
    forLayersFromLast([&](IScreenManager* target) { return target->mouseReleased(&event); });
}

void AbstractDX9Wrapper::onHeldButton() {
    if (QZComponent::captureHolder() == nullptr || !buttonHeld_) return;
    // The repeat names no button; the held ones are in buttons. It uses the last known position,
    // as the message brings none.
    const QZMouseEvent event = mouseEvent(kRepeat, 0, lastMouseX_, lastMouseY_);
    bool handled = false;
    if (dispatchMousePressed(&event, &handled)) return;
    // Unlike a first press, a repeat goes to every unblocked layer, whatever mousePressed returns.
    forLayersFromLast([&](IScreenManager* target) {
        target->mousePressed(&event);
        return false;
    });
}

}  // namespace QZCommonLib
