/*
 * Paints the visible edit controls of a window through Direct3D: background, one line of text and
 * the caret. Each draw call asks the window layer for the current views, so no control state is
 * kept between frames. Only the fonts are kept, made at first use and shared by controls with the
 * same height, weight and face. Text positions are byte offsets into cp932 strings and are moved
 * by whole characters.
 */
#include "child_window_painter.h"

#include <cp932.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform::d3dx {

namespace {

// The system font of an edit control that was given none.
constexpr int kSystemFontHeight = 12;
constexpr const char* kSystemFace = "MS Gothic";

// COLORREF has red in its lowest byte and no alpha, so red and blue trade places: 0x000000FF
// becomes 0xFFFF0000.
D3DCOLOR argbOf(COLORREF colour) {
    return 0xFF000000u | static_cast<D3DCOLOR>(GetRValue(colour)) << 16 | static_cast<D3DCOLOR>(GetGValue(colour)) << 8 |
           GetBValue(colour);
}

// Clear with a rectangle writes a solid colour without a vertex buffer or blend state; depth and
// stencil are left alone.
void fill(IDirect3DDevice9* device, LONG left, LONG top, LONG right, LONG bottom, D3DCOLOR colour) {
    const D3DRECT rect{left, top, right, bottom};
    device->Clear(1, &rect, D3DCLEAR_TARGET, colour, 1.0f, 0);
}

}  // namespace

// The painter holds its own reference to the device until its destructor.
ChildWindowPainter::ChildWindowPainter(IDirect3DDevice9* device) : device_(device) { device_->AddRef(); }

ChildWindowPainter::~ChildWindowPainter() {
    for (auto& [key, font] : fonts_) font->Release();
    device_->Release();
}

ID3DXFont* ChildWindowPainter::fontFor(HFONT handle) {
    const platform::win32::FontRecord* record = platform::win32::fontRecord(handle);
    // A negative height is a GDI way to give the character height; dropping the sign lets both
    // forms share a font.
    const int height = record != nullptr && record->height != 0 ? std::abs(record->height) : kSystemFontHeight;
    const int weight = record != nullptr ? record->weight : FW_NORMAL;
    const std::string face = record != nullptr && !record->face.empty() ? record->face : kSystemFace;
    // Keyed by the values, not the handle, so equal fonts under different handles share one entry.
    const auto key = std::make_tuple(height, weight, face);
    if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
    ID3DXFont* font = nullptr;
    if (FAILED(D3DXCreateFontA(device_, height, 0, static_cast<UINT>(weight), 1, FALSE, SHIFTJIS_CHARSET, 0, 0, 0,
                               face.c_str(), &font)))
        font = nullptr;
    fonts_.emplace(key, font);  // a failure is not tried again every frame
    return font;
}

// DT_CALCRECT measures without drawing. Both offsets must lie on character boundaries, or a
// two-byte character would be cut.
int ChildWindowPainter::width(ID3DXFont* font, const std::string& text, size_t from, size_t to) {
    if (to <= from) return 0;
    RECT extent{0, 0, 0, 0};
    font->DrawTextA(nullptr, text.c_str() + from, static_cast<INT>(to - from), &extent, DT_CALCRECT | DT_SINGLELINE,
                    0);
    return extent.right - extent.left;
}

void ChildWindowPainter::draw(HWND parent) {
    for (const platform::win32::EditView& view : platform::win32::visibleEdits(parent)) {
        const RECT& r = view.rect;
        fill(device_, r.left, r.top, r.right, r.bottom, argbOf(view.background));
        ID3DXFont* font = fontFor(view.font);
        const LONG left = r.left + 1;
        LONG caretX = left;
        if (font != nullptr) {
            // Scrolled right just far enough for the caret to show: the
            // characters before the caret are measured once each, from the
            // caret back, while they fit (a line's width is the sum of its
            // characters').
            const int room = static_cast<int>(r.right - left) - 1;
            const std::vector<size_t> starts = platform::cp932CharacterStarts(view.text);
            // Finds the last character that starts at or before the caret. With starts 0, 2, 3 and
            // the caret at 2, this is index 1, and the width from there to the caret is 0.
            size_t at = std::upper_bound(starts.begin(), starts.end(), view.caret) - starts.begin() - 1;
            size_t first = starts[at];
            int shown = width(font, view.text, first, view.caret);
            for (; at > 0; --at) {
                const int next = width(font, view.text, starts[at - 1], starts[at]);
                // With room 98 and characters 12 wide, eight fit (96) and a ninth would need 108.
                if (shown + next > room) break;
                shown += next;
                first = starts[at - 1];
            }
            RECT textRect{left, r.top, r.right, r.bottom};
            font->DrawTextA(nullptr, view.text.c_str() + first, static_cast<INT>(view.text.size() - first), &textRect,
                            DT_SINGLELINE | DT_VCENTER, argbOf(view.colours.text));
            caretX = left + shown;
        }
        // Drawn last, over background and text. Without a font the caret stays at the left edge.
        if (view.focused) fill(device_, caretX, r.top + 1, caretX + 1, r.bottom - 1, argbOf(view.colours.text));
    }
}

}  // namespace platform::d3dx
