// The key-input parts of a layout: an EDIT child window of the framework's
// window placed over the part's sprite, so that typing, the caret and IME
// input come from the window system. Shift, Ctrl or Alt held with a key and
// Return each fire the part's action event; Tab moves the focus to the next
// visible edit window. The password area shows its text masked.
#pragma once

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/framework/IUnManagedDeviceClient.h"

#include <windows.h>

#include <string>

namespace QZCommonLib {

class CKeyInputArea : public CGuiParts, public IUnManagedDeviceClient {
public:
    // The element name holds the font height ("%d", else 9), the second name
    // the face; maxCharacters bytes at most are taken.
    CKeyInputArea(IDirect3DTexture9* texture, CFrmObject* object, int kind, int animationIndex,
                  CObjDrawManager* manager, int number, int maxCharacters);
    // Destroys the edit window and its font, deletes the brush.
    ~CKeyInputArea() override;

    // Child, visible, scrolling horizontally.
    virtual void setWindowStyle();
    // Makes the edit window over the part as a child of the framework's
    // window; without a framework window the area has none.
    void createWindow();
    // For the framework's WM_CTLCOLOREDIT: when control is this area's edit
    // window, sets white text, a black background, transparent mode, puts
    // the area's brush in result and returns true.
    bool onCtlColor(HDC dc, HWND control, LRESULT* result);

    HWND getWindowHandle() const { return edit_; }
    int number() const { return number_; }
    int fontHeight() const { return fontHeight_; }
    DWORD windowStyle() const { return windowStyle_; }

    void onLostDevice() override {}
    // Puts the edit window back on its rectangle.
    void onResetDevice() override;

protected:
    DWORD windowStyle_ = 0;

private:
    static LRESULT CALLBACK areaProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    RECT rect_;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
    int maxCharacters_;
    int number_;
    HBRUSH brush_;
    COLORREF textColour_ = 0xFFFFFF;
    COLORREF backColour_ = 0;
    std::string faceName_;
    int fontHeight_ = 9;
};

// The same with its text shown as '*'.
class CPassWordInputArea : public CKeyInputArea {
public:
    using CKeyInputArea::CKeyInputArea;
    void setWindowStyle() override;
};

}  // namespace QZCommonLib
