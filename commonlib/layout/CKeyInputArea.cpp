#include "commonlib/layout/CKeyInputArea.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/layout/CMapBuffer.h"

#include <cstdio>

namespace QZCommonLib {

namespace {

// The edit control's own procedure, which every area procedure passes on to.
WNDPROC replacedProc = nullptr;

}  // namespace

CKeyInputArea::CKeyInputArea(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                             CObjDrawManager* manager, int number, int maxCharacters)
    : CGuiParts(texture, object, kind, animationIndex, manager), rect_(object->screenRect()),
      maxCharacters_(maxCharacters), number_(number), brush_(CreateSolidBrush(RGB(0, 0, 0))),
      faceName_(object->secondName) {
    std::sscanf(object->elementName.c_str(), "%d", &fontHeight_);
    focusable = true;
}

CKeyInputArea::~CKeyInputArea() {
    if (edit_ != nullptr) DestroyWindow(edit_);
    if (font_ != nullptr) DeleteObject(font_);
    DeleteObject(brush_);
}

void CKeyInputArea::setWindowStyle() { windowStyle_ = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL; }

void CPassWordInputArea::setWindowStyle() { windowStyle_ = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_PASSWORD; }

void CKeyInputArea::createWindow() {
    setWindowStyle();
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    if (framework == nullptr || framework->getWindow() == nullptr) return;
    edit_ = CreateWindowExA(0, "EDIT", "", windowStyle_, rect_.left, rect_.top, rect_.right - rect_.left,
                            rect_.bottom - rect_.top, framework->getWindow(), nullptr, framework->getInstanceHandle(),
                            nullptr);
    if (edit_ == nullptr) return;
    font_ = CreateFontA(fontHeight_, 0, 0, 1, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_CHARACTER_PRECIS, PROOF_QUALITY, FIXED_PITCH, faceName_.c_str());
    SetWindowLongPtrA(edit_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageA(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    replacedProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CKeyInputArea::areaProc)));
    SendMessageA(edit_, EM_LIMITTEXT, static_cast<WPARAM>(maxCharacters_), 0);
}

bool CKeyInputArea::onCtlColor(HDC dc, HWND control, LRESULT* result) {
    if (control == nullptr || control != edit_) return false;
    SetTextColor(dc, textColour_);
    SetBkColor(dc, backColour_);
    SetBkMode(dc, TRANSPARENT);
    *result = reinterpret_cast<LRESULT>(brush_);
    return true;
}

void CKeyInputArea::onResetDevice() {
    if (edit_ != nullptr)
        SetWindowPos(edit_, nullptr, rect_.left, rect_.top, rect_.right - rect_.left, rect_.bottom - rect_.top,
                     SWP_NOZORDER);
}

LRESULT CALLBACK CKeyInputArea::areaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* area = reinterpret_cast<CKeyInputArea*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (area == nullptr) return CallWindowProcA(replacedProc, window, message, wParam, lParam);
    return area->handle(window, message, wParam, lParam);
}

LRESULT CKeyInputArea::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: InvalidateRect(window, nullptr, TRUE); break;
    case WM_CLOSE: PostQuitMessage(0); return 0;
    case WM_KEYDOWN: {
        const AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
        const DWORD modifiers = framework != nullptr ? framework->getModifierMask() : 0;
        if (modifiers != 0) fireActionPerformed({this, static_cast<std::int32_t>(modifiers), nullptr});
        if (wParam == VK_RETURN) fireActionPerformed({this, 0, nullptr});
        if (wParam == VK_TAB) {
            HWND next = GetWindow(window, GW_HWNDNEXT);
            if (next == nullptr) next = GetWindow(window, GW_HWNDPREV);
            if (next != nullptr && IsWindowVisible(next)) SetFocus(next);
        }
        InvalidateRect(window, nullptr, TRUE);
        break;
    }
    case WM_CHAR:
        if (wParam == 13 || wParam == 9) return 0;
        break;
    default: break;
    }
    return CallWindowProcA(replacedProc, window, message, wParam, lParam);
}

}  // namespace QZCommonLib
