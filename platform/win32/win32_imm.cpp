// IMM32 over SDL_TEXTEDITING and SDL_TEXTINPUT events.
#include "imm.h"

#include "cp932.h"
#include "win32_window_local.h"

#include <algorithm>
#include <cstring>

namespace platform::win32 {

namespace {

// The composition as the events built it so far (the messages carry copies).
struct ImeProgress {
    bool composing = false;
    std::string composition;
};

// Runs ahead of messageState().ime: this follows the SDL events as they are translated, the other
// changes only when PeekMessageA reaches a message that carries a snapshot.
ImeProgress& progress() {
    static ImeProgress state;
    return state;
}

// Each message carries its own copy, so later events do not change what a queued message will
// show.
void postIme(UINT message, WPARAM wParam, LPARAM lParam, const ImeSnapshot& snapshot) {
    postToFocus(message, wParam, lParam, std::make_shared<const ImeSnapshot>(snapshot));
}

// The order matters to the receiver: the result while the IME still counts as open, then the end,
// then the closed status. An empty result means a cancelled composition and is sent without
// GCS_RESULTSTR, so no characters come of it.
void endComposition(const std::string& result) {
    ImeProgress& ime = progress();
    ImeSnapshot snapshot;
    snapshot.open = true;
    snapshot.result = result;
    postIme(WM_IME_COMPOSITION, 0, result.empty() ? 0 : GCS_RESULTSTR, snapshot);
    postIme(WM_IME_ENDCOMPOSITION, 0, 0, snapshot);
    snapshot.open = false;
    snapshot.result.clear();
    postIme(WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0, snapshot);
    ime.composing = false;
    ime.composition.clear();
}

}  // namespace

void translateTextEditing(const SDL_TextEditingEvent& event) {
    ImeProgress& ime = progress();
    const std::string text = utf8ToCp932(event.text);
    if (text.empty()) {
        if (ime.composing) endComposition("");
        return;
    }
    ImeSnapshot snapshot;
    snapshot.open = true;
    // The first text of a composition announces it: the open status and the start go out before
    // any composition text.
    if (!ime.composing) {
        ime.composing = true;
        postIme(WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0, snapshot);
        postIme(WM_IME_STARTCOMPOSITION, 0, 0, snapshot);
    }
    ime.composition = text;
    snapshot.composition = text;
    // One attribute a byte, not a character: a double-byte character takes two.
    snapshot.attributes.assign(text.size(), static_cast<char>(ATTR_INPUT));
    // The cast to BYTE keeps a lead byte such as 0x82 from being sign-extended in the WPARAM.
    postIme(WM_IME_COMPOSITION, static_cast<BYTE>(text[0]), GCS_COMPSTR | GCS_COMPATTR, snapshot);
}

void translateTextInput(const SDL_TextInputEvent& event) {
    const std::string text = utf8ToCp932(event.text);
    // Text that arrives during a composition is its result and goes out as an IME message. Posting
    // WM_CHAR here too would enter it twice in windows that leave it to defaultImeProc.
    if (progress().composing) {
        endComposition(text);
        return;
    }
    for (char c : text) postToFocus(WM_CHAR, static_cast<BYTE>(c), 1);
}

LRESULT defaultImeProc(Window* window, UINT message, WPARAM, LPARAM lParam) {
    // A window that does not take compositions gets the result as characters.
    if (message == WM_IME_COMPOSITION && (lParam & GCS_RESULTSTR) != 0) {
        // The result is that of the message last taken, as PeekMessageA has put its snapshot in
        // place. The characters join the end of the queue, behind messages already waiting.
        for (char c : messageState().ime.result) postMessage(window, WM_CHAR, static_cast<BYTE>(c), 1);
    }
    return 0;
}

}  // namespace platform::win32

using namespace platform::win32;

namespace {

// All windows share this one context; its address is the handle that the Imm functions compare.
HIMC theContext() { return reinterpret_cast<HIMC>(&messageState().ime); }

}  // namespace

HIMC ImmGetContext(HWND window) { return IsWindow(window) ? theContext() : nullptr; }

BOOL ImmReleaseContext(HWND, HIMC context) { return context == theContext() ? TRUE : FALSE; }

LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD length) {
    if (context != theContext()) return 0;
    const ImeSnapshot& ime = messageState().ime;
    const std::string* source = nullptr;
    switch (index) {
    case GCS_COMPSTR: source = &ime.composition; break;
    case GCS_COMPATTR: source = &ime.attributes; break;
    case GCS_RESULTSTR: source = &ime.result; break;
    default: return 0;
    }
    // Without a buffer the answer is the size in bytes. The copy gets no terminating null: of a
    // text of 6 bytes, a buffer of 4 receives 4 and the result is 4.
    if (length == 0 || buffer == nullptr) return static_cast<LONG>(source->size());
    const size_t n = std::min<size_t>(source->size(), length);
    std::memcpy(buffer, source->data(), n);
    return static_cast<LONG>(n);
}

BOOL ImmGetOpenStatus(HIMC context) { return context == theContext() && messageState().ime.open ? TRUE : FALSE; }

HKL GetKeyboardLayout(DWORD) { return reinterpret_cast<HKL>(static_cast<intptr_t>(0x04110411)); }
