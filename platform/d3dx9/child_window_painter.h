// Draws the child controls of a window over the back buffer, as Windows
// paints them over a Direct3D window: every visible "Edit" child (see
// win32_edit.h) gets its parent's brush as background, its text in the
// colour the parent set (WM_CTLCOLOREDIT) with the font of its GDI font
// record, scrolled so that the caret shows, and the caret while it has the
// focus. Uses the device's Clear for the background and the caret and an
// ID3DXFont per GDI font for the text.
#pragma once

#include "d3dx9core.h"

#include <windows.h>

#include <map>
#include <string>
#include <tuple>

namespace platform::d3dx {

class ChildWindowPainter {
public:
    explicit ChildWindowPainter(IDirect3DDevice9* device);
    ~ChildWindowPainter();
    ChildWindowPainter(const ChildWindowPainter&) = delete;
    ChildWindowPainter& operator=(const ChildWindowPainter&) = delete;

    // Between BeginScene and EndScene. A control whose font cannot be made
    // gets its background and caret only.
    void draw(HWND parent);

private:
    ID3DXFont* fontFor(HFONT font);
    // Pixels text[from, to) takes on one line.
    int width(ID3DXFont* font, const std::string& text, size_t from, size_t to);

    IDirect3DDevice9* device_;
    std::map<std::tuple<int, int, std::string>, ID3DXFont*> fonts_;  // by height, weight and face
};

}  // namespace platform::d3dx
