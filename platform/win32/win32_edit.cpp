// The "Edit" control's procedure and its state, kept with its window record.
#include "win32_edit.h"

#include "cp932.h"
#include "win32_window_local.h"

#include <algorithm>
#include <cstring>

namespace platform::win32 {

// caret is a byte offset into text and moves by whole characters; limit counts bytes too.
struct EditState {
    std::string text;
    size_t caret = 0;
    size_t limit = 0x7FFE;
    HFONT font = nullptr;
    int pendingLead = -1;  // the lead byte of a double-byte character waiting for its trail
};

namespace {

// Scans from the start of the text because cp932 cannot be read backwards: a trail byte may look
// like a lead byte or a letter. With a double-byte character followed by "A", caret 3 goes to 2
// and then to 0. At 0 it stays 0.
size_t previousBoundary(const std::string& text, size_t at) {
    size_t found = 0;
    for (size_t b : platform::cp932CharacterStarts(text))
        if (b < at) found = b;
    return found;
}

size_t nextBoundary(const std::string& text, size_t at) {
    for (size_t b : platform::cp932CharacterStarts(text))
        if (b > at) return b;
    return text.size();
}

EditState& stateOf(Window* window) {
    // Made by the first message that reaches the procedure. visibleEdits relies on this: a child
    // without this state is not drawn as an edit control.
    if (window->edit == nullptr) window->edit = std::make_shared<EditState>();
    return *window->edit;
}

void insert(EditState& edit, const std::string& bytes) {
    // All or nothing, so a double-byte character is never half inserted: with limit 4 and 3 bytes
    // of text, a pair is refused but a single byte still fits.
    if (edit.text.size() + bytes.size() > edit.limit) return;  // full: Windows refuses it too
    edit.text.insert(edit.caret, bytes);
    edit.caret += bytes.size();
}

void character(EditState& edit, unsigned char c) {
    // Must come before the other tests, because a trail byte can look like a letter or a lead
    // byte: after 0x83, the byte 0x41 completes a character and is not an "A". The lead is cleared
    // even when the pair is then refused.
    if (edit.pendingLead >= 0) {
        const std::string pair{static_cast<char>(edit.pendingLead), static_cast<char>(c)};
        edit.pendingLead = -1;
        insert(edit, pair);
    } else if (platform::isCp932LeadByte(c)) {
        edit.pendingLead = c;
    } else if (c == VK_BACK) {
        if (edit.caret == 0) return;
        const size_t from = previousBoundary(edit.text, edit.caret);
        edit.text.erase(from, edit.caret - from);
        edit.caret = from;
    } else if (c >= 0x20 && c != 0x7F) {
        insert(edit, std::string(1, static_cast<char>(c)));
    }
}

// Handles the keys that yield no character. Backspace arrives as WM_CHAR and is dealt with in
// character().
void key(EditState& edit, WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_LEFT: edit.caret = previousBoundary(edit.text, edit.caret); break;
    case VK_RIGHT: edit.caret = nextBoundary(edit.text, edit.caret); break;
    case VK_HOME: edit.caret = 0; break;
    case VK_END: edit.caret = edit.text.size(); break;
    case VK_DELETE:
        if (edit.caret < edit.text.size()) edit.text.erase(edit.caret, nextBoundary(edit.text, edit.caret) - edit.caret);
        break;
    default: break;
    }
}

// One '*' per character.
std::string masked(const std::string& text) {
    // The list of starts also holds the end of the text, hence the - 1.
    return std::string(platform::cp932CharacterStarts(text).size() - 1, '*');
}

}  // namespace

LRESULT CALLBACK editWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = liveWindow(handle);
    if (window == nullptr) return 0;
    EditState& edit = stateOf(window);
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The window's name becomes the first text. The limit applies to typing only, not here or
        // in WM_SETTEXT, and the caret stays at the start.
        if (create != nullptr && create->lpszName != nullptr) edit.text = create->lpszName;
        return 0;
    }
    case WM_SETTEXT:
        edit.text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        edit.caret = 0;
        // Otherwise a lead byte typed before the change would pair with the next byte typed into
        // the new text.
        edit.pendingLead = -1;
        return TRUE;
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0) return 0;
        // wParam counts the null: with 4 and "hello", "hel" is copied and 3 returned. The test
        // above keeps 0 from wrapping round in the subtraction.
        const size_t n = std::min<size_t>(edit.text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), edit.text.data(), n);
        reinterpret_cast<char*>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(edit.text.size());
    case WM_SETFONT: edit.font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(edit.font);
    case EM_LIMITTEXT:
        edit.limit = wParam != 0 ? static_cast<size_t>(wParam) : 0x7FFE;
        return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(edit.limit);
    // One byte per message, so a double-byte character takes two, joined through pendingLead.
    case WM_CHAR: character(edit, static_cast<unsigned char>(wParam)); return 0;
    case WM_KEYDOWN: key(edit, wParam); return 0;
    case WM_LBUTTONDOWN:
        SetFocus(handle);
        // The click position is not used; the caret goes to the end.
        edit.caret = edit.text.size();
        return 0;
    case WM_PAINT: return 0;  // drawn by the layer each frame
    default: return DefWindowProcA(handle, message, wParam, lParam);
    }
}

std::vector<EditView> visibleEdits(HWND parentHandle) {
    std::vector<EditView> views;
    Window* parent = liveWindow(parentHandle);
    if (parent == nullptr) return views;
    const MessageState& state = messageState();
    const auto children = parent->children;  // a colour request may change them
    for (Window* child : children) {
        // Checked on each turn, since the parent's answer for an earlier child may have destroyed
        // this one while the copied list still names it.
        if (liveWindow(child) == nullptr || child->edit == nullptr || (child->style & WS_VISIBLE) == 0) continue;
        const RECT& r = child->childRect;
        if (r.right <= r.left || r.bottom <= r.top) continue;
        EditView view;
        view.window = child;
        view.rect = r;
        // Everything taken from the state is read before WM_CTLCOLOREDIT goes out, because the
        // parent's procedure may change or destroy the control.
        const EditState& edit = *child->edit;
        view.text = (child->style & ES_PASSWORD) != 0 ? masked(edit.text) : edit.text;
        // The caret must fit the text shown: behind two double-byte characters it is 4 in the real
        // text but 2 in the masked one.
        view.caret = (child->style & ES_PASSWORD) != 0 ? masked(edit.text.substr(0, edit.caret)).size() : edit.caret;
        view.focused = state.focus == child;
        view.font = edit.font;
        // Text still being composed goes into the view only, at the caret, which moves behind it.
        // The control's own text is unchanged.
        if (view.focused && !state.ime.composition.empty()) {
            view.text.insert(view.caret, state.ime.composition);
            view.caret += state.ime.composition.size();
        }
        // Serves as the device context the parent sets its colours on. They can be read back only
        // after the message returns; the background comes from the brush it answers with.
        ControlContext context;
        const LRESULT brush = SendMessageA(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(context.handle()),
                                           reinterpret_cast<LPARAM>(static_cast<HWND>(child)));
        view.colours = context.colours();
        brushColour(reinterpret_cast<HBRUSH>(brush), &view.background);
        views.push_back(std::move(view));
    }
    return views;
}

}  // namespace platform::win32
