// Fonts, brushes and control contexts as records in sets of live handles, so
// that a stale or foreign handle is refused rather than followed.
#include "win32_gdi.h"

#include <memory>
#include <set>

// Keeps fonts, brushes and device contexts as heap records whose addresses serve as handles, with
// one set of live addresses for each type. Creating a record adds its address and freeing it
// removes it; handles passed in are looked up in the set before they are followed. A
// ControlContext owns one context for its lifetime: the Set functions write colours to it and
// colours() reads them back.
struct HDC__ {
    platform::win32::ControlColours colours;
};
struct HFONT__ {
    platform::win32::FontRecord record;
};
struct HBRUSH__ {
    COLORREF colour;
};

namespace platform::win32 {

namespace {

// Each record type gets its own set, made on first use, so a brush is not found among the fonts.
template <class T>
std::set<T*>& live() {
    static std::set<T*> handles;
    return handles;
}

// The address is only compared, not read through, so null and foreign pointers can be passed in.
template <class T>
T* liveHandle(T* handle) {
    return handle != nullptr && live<T>().contains(handle) ? handle : nullptr;
}

}  // namespace

// The pointer is good until DeleteObject frees the font.
const FontRecord* fontRecord(HFONT font) {
    HFONT__* record = liveHandle(font);
    return record != nullptr ? &record->record : nullptr;
}

// On false the caller's colour is left as it was.
bool brushColour(HBRUSH brush, COLORREF* colour) {
    HBRUSH__* record = liveHandle(brush);
    if (record == nullptr || colour == nullptr) return false;
    *colour = record->colour;
    return true;
}

ControlContext::ControlContext() : handle_(new HDC__) { live<HDC__>().insert(handle_); }

ControlContext::~ControlContext() {
    // Taken out of the set before it is freed, so a copy of the handle kept by the parent is then
    // refused.
    live<HDC__>().erase(handle_);
    delete handle_;
}

// Refers into the record: copy the colours if they must outlive the context.
const ControlColours& ControlContext::colours() const { return handle_->colours; }

}  // namespace platform::win32

using namespace platform::win32;

HFONT CreateFontA(int height, int, int, int, int weight, DWORD, DWORD, DWORD, DWORD charSet, DWORD, DWORD, DWORD,
                  DWORD, LPCSTR faceName) {
    auto* font = new HFONT__;
    font->record.height = height;
    font->record.weight = weight;
    font->record.charSet = charSet;
    font->record.face = std::string(faceName != nullptr ? faceName : "").substr(0, 31);
    live<HFONT__>().insert(font);
    return font;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto* brush = new HBRUSH__{colour};
    live<HBRUSH__>().insert(brush);
    return brush;
}

BOOL DeleteObject(HGDIOBJ object) {
    // The object's type is not known from the pointer; the cast holds only once the set of that
    // type contains the address. A device context is in neither set and gives FALSE.
    if (auto* font = liveHandle(static_cast<HFONT__*>(object))) {
        live<HFONT__>().erase(font);
        delete font;
        return TRUE;
    }
    if (auto* brush = liveHandle(static_cast<HBRUSH__*>(object))) {
        live<HBRUSH__>().erase(brush);
        delete brush;
        return TRUE;
    }
    return FALSE;
}

namespace {

// Sets one field of a live context and returns its previous value (0 for a
// context that does not exist).
template <class Field>
Field exchange(HDC dc, Field ControlColours::*field, Field value) {
    HDC__* context = liveHandle(dc);
    // Black is 0 as well, so a result of 0 from SetTextColor does not prove that the context was
    // missing.
    if (context == nullptr) return 0;
    const Field previous = context->colours.*field;
    context->colours.*field = value;
    return previous;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF colour) { return exchange(dc, &ControlColours::text, colour); }
COLORREF SetBkColor(HDC dc, COLORREF colour) { return exchange(dc, &ControlColours::back, colour); }
int SetBkMode(HDC dc, int mode) { return exchange(dc, &ControlColours::mode, mode); }
