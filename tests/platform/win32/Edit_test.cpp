// The "Edit" control and the GDI records it uses: typing cp932 text with
// double-byte characters, the editing keys, the text limit, password
// display, the IME's composition at the caret, a click taking the focus, the
// parent's control colours, and sibling order for Tab.
#include "tests/support/GlDriverPin.h"
#include "tests/support/MessagePump.h"

#include <SDL.h>
#include <cp932.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// While this is null, parentProc leaves the colour request to DefWindowProcA. It is a global
// because the window procedure has no access to the fixture.
HBRUSH parentBrush = nullptr;

// Answers the control-colour request with green text on a red brush.
LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // wParam carries the edit's device context: text colour and background mode travel back
    // through it, the brush through the return value.
    if (message == WM_CTLCOLOREDIT && parentBrush != nullptr) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 255, 0));
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(parentBrush);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Gives each test a parent window that is never shown and one focused edit holding "ab" at (100,
// 200), 150 by 20. The parent's size matches the offscreen window, so mouse positions need no
// scaling.
class EditControl : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pinGlDriver()) << SDL_GetError();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = parentProc;
        windowClass.lpszClassName = "EditParent";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        parent = CreateWindowExA(0, "EditParent", "p", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        edit = CreateWindowExA(0, "EDIT", "ab", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 100, 200, 150, 20, parent,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(edit, nullptr);
        // Focus comes before the drain, so messages left over from the set-up do not mix with
        // those a test sends.
        SetFocus(edit);
        drainMessages();
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early, hence the check. Destroying the parent
        // takes its child edits along, and it must come before UnregisterClassA, which fails while
        // a window of the class exists.
        if (IsWindow(parent)) DestroyWindow(parent);
        UnregisterClassA("EditParent", nullptr);
        if (parentBrush != nullptr) DeleteObject(parentBrush);
        // Reset so that the next test starts with a parent that gives no colours, not with a
        // deleted brush.
        parentBrush = nullptr;
    }
    // Sends the key straight to the edit's procedure, past the message queue, so no WM_CHAR
    // follows from it.
    void key(int virtualKey) { SendMessageA(edit, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0); }
    // Lengths are in cp932 bytes without the terminator, though the size passed in counts it. Each
    // call also checks that WM_GETTEXT and WM_GETTEXTLENGTH agree.
    std::string text(HWND window) {
        char buffer[512];
        const LRESULT n = SendMessageA(window, WM_GETTEXT, sizeof(buffer), reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(n, SendMessageA(window, WM_GETTEXTLENGTH, 0, 0));
        return std::string(buffer, static_cast<size_t>(n));
    }
    std::string sjis(const char* utf8) { return platform::utf8ToCp932(utf8); }

    HWND parent = nullptr;
    HWND edit = nullptr;
};

}  // namespace

TEST_F(EditControl, TypedTextWithDoubleByteCharactersAndTheEditingKeys) {
    EXPECT_EQ(text(edit), "ab");  // the creation text; the caret starts at 0
    key(VK_END);
    sendText("c漢字");
    EXPECT_EQ(text(edit), "abc" + sjis("漢字"));
    // Backspace and Left step over a double-byte character whole.
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(text(edit), "abc" + sjis("漢"));
    // The caret goes from byte 5 to byte 3, in front of the whole character, so "x" lands between
    // "c" and it.
    key(VK_LEFT);
    sendText("x");
    EXPECT_EQ(text(edit), "abcx" + sjis("漢"));
    // Home and Delete remove the "a", Right passes the "b", and "y" goes in behind it: "abcx"
    // becomes "bcx", then "bycx".
    key(VK_HOME);
    key(VK_DELETE);
    key(VK_RIGHT);
    sendText("y");
    EXPECT_EQ(text(edit), "bycx" + sjis("漢"));
    // Control characters other than Backspace are not text.
    for (WPARAM c : {WPARAM{9}, WPARAM{10}, WPARAM{13}, WPARAM{27}}) SendMessageA(edit, WM_CHAR, c, 0);
    EXPECT_EQ(text(edit), "bycx" + sjis("漢"));
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("new"));
    EXPECT_EQ(text(edit), "new");
}

TEST_F(EditControl, ALeadByteThatEndsTheTextIsOneCharacter) {
    // Keeps only the first of the character's two bytes, so the text is two bytes long and ends in
    // half a character.
    const std::string lone = "a" + sjis("漢").substr(0, 1);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lone.c_str()));
    key(VK_END);
    // Left must go back one byte, from 2 to 1. Counting the lone lead byte as a pair would put the
    // caret in the wrong place.
    key(VK_LEFT);
    sendText("x");
    EXPECT_EQ(text(edit), "ax" + lone.substr(1));
    key(VK_END);
    SendMessageA(edit, WM_CHAR, VK_BACK, 0);
    EXPECT_EQ(text(edit), "ax");
}

TEST_F(EditControl, TheLimitRefusesWhatDoesNotFitWhole) {
    // The limit counts bytes, not characters. "ab" and "c" use three, the double-byte character
    // would make five and is refused whole, and "d" still fits as the fourth.
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 4);
    key(VK_END);
    sendText("c漢d");  // the double-byte character would need bytes 4 and 5
    EXPECT_EQ(text(edit), "abcd");
    // Room for two bytes and the terminator: a short buffer gets a cut, terminated copy, and the
    // result counts the bytes copied.
    char small[3];
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof(small), reinterpret_cast<LPARAM>(small)), 2);
    EXPECT_STREQ(small, "ab");
}

TEST_F(EditControl, ViewsMaskPasswordsShowTheCompositionAndAskTheParentsColours) {
    HWND password = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | ES_PASSWORD, 100, 230,
                                    150, 20, parent, nullptr, nullptr, nullptr);
    HWND hidden = CreateWindowExA(0, "EDIT", "secret", WS_CHILD, 100, 260, 150, 20, parent, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);  // empty
    SetFocus(password);
    sendText("p鍵q");
    // Passing true makes this an unfinished composition: it appears in the view below but not in
    // the control's text.
    sendText("か", true);

    std::vector<platform::win32::EditView> views = platform::win32::visibleEdits(parent);
    // Must be an ASSERT, because the lines below index both elements. The views come in creation
    // order.
    ASSERT_EQ(views.size(), 2u);  // neither the hidden nor the empty one
    EXPECT_EQ(views[0].window, edit);
    EXPECT_EQ(views[0].text, "ab");
    EXPECT_FALSE(views[0].focused);
    EXPECT_EQ(views[0].background, RGB(255, 255, 255));  // no answer: the window colour
    EXPECT_EQ(views[0].rect.left, 100);
    EXPECT_EQ(views[0].rect.bottom, 220);
    // Three characters masked, then the composition at the caret.
    EXPECT_EQ(views[1].text, "***" + sjis("か"));
    // The caret is a byte offset into the displayed text: three asterisks and the two bytes of the
    // composed character.
    EXPECT_EQ(views[1].caret, 5u);
    EXPECT_TRUE(views[1].focused);
    // Masking and composition belong to the view only; the stored text keeps the typed characters.
    EXPECT_EQ(text(password), "p" + sjis("鍵") + "q");
    EXPECT_EQ(text(hidden), "secret");

    parentBrush = CreateSolidBrush(RGB(255, 0, 0));
    // The parent is asked again on each call, so a new list is needed to see the brush. The
    // earlier list was made while parentBrush was null.
    views = platform::win32::visibleEdits(parent);
    EXPECT_EQ(views[0].background, RGB(255, 0, 0));
    EXPECT_EQ(views[0].colours.text, RGB(0, 255, 0));
    EXPECT_EQ(views[0].colours.mode, TRANSPARENT);
}

TEST_F(EditControl, AClickOnTheEditTakesTheFocusAndSiblingsRunInCreationOrder) {
    HWND second = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 100, 230, 150, 20, parent, nullptr, nullptr,
                                  nullptr);
    // Takes the focus off the first edit, so that only the click can give it to the second.
    SetFocus(parent);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.windowID = SDL_GetWindowID(parent->sdlWindow);
    click.button.button = SDL_BUTTON_LEFT;
    click.button.state = SDL_PRESSED;
    // The second edit covers y from 230 up to 250 and the first ends at 220, so a click at y = 235
    // can only hit the second.
    click.button.x = 120;  // the offscreen window is 1024 x 768: no letterbox
    click.button.y = 235;
    pushSdlEvent(click);
    drainMessages();
    EXPECT_EQ(GetFocus(), second);

    EXPECT_EQ(GetWindow(edit, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), edit);
    EXPECT_FALSE(IsWindowVisible(second));  // its parent was never shown
    // The child's own WS_VISIBLE style never changes here; only the parent's state decides the
    // answer.
    ShowWindow(parent, SW_SHOWNORMAL);
    EXPECT_TRUE(IsWindowVisible(second));
    ShowWindow(parent, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(second));  // a hidden parent hides its children
}

TEST(GdiRecords, FontsAndBrushesLiveUntilDeleted) {
    HFONT font = CreateFontA(14, 0, 0, 1, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_CHARACTER_PRECIS, PROOF_QUALITY, FIXED_PITCH,
                             "a face name longer than thirty-one bytes");
    const platform::win32::FontRecord* record = platform::win32::fontRecord(font);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->height, 14);
    // A face name holds at most 32 bytes with its terminator, so the longer name is cut to 31.
    EXPECT_EQ(record->face.size(), 31u);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    COLORREF colour = 0;
    EXPECT_TRUE(platform::win32::brushColour(brush, &colour));
    // A COLORREF keeps red in the lowest byte, so red 1, green 2 and blue 3 read as 0x030201.
    EXPECT_EQ(colour, 0x030201u);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(brush));
    // Deleting ends the record, so `record` must not be read from here on; looking the handle up
    // again gives null.
    EXPECT_FALSE(DeleteObject(font));  // already gone
    EXPECT_EQ(platform::win32::fontRecord(font), nullptr);
    EXPECT_FALSE(platform::win32::brushColour(brush, &colour));
    EXPECT_EQ(SetTextColor(nullptr, 0), 0u);
}
