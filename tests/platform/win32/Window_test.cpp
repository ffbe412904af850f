/*
 * Checks the window layer on top of SDL: SDL events are pushed, drainMessages pumps them, and
 * recordingProc stores each message it gets in the global list seen, which the tests then compare.
 * The fixture registers a class and creates one 1024 by 768 window per test, then empties the list
 * so that a test sees just its own messages. Because the recording lives in globals shared by all
 * tests, SetUp has to clear it.
 */
#include "tests/support/GlDriverPin.h"
#include "tests/support/MessagePump.h"

#include <SDL.h>
#include <cp932.h>
#include <gtest/gtest.h>
#include <imm.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// The four arguments of one call. A pointer in lParam may be dead once the procedure has returned,
// so what it points to must be copied during the call, as createSeen does.
struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Seen> seen;
// The place and size the last WM_CREATE carried, copied inside the procedure:
// its CREATESTRUCTA lives on CreateWindowExA's stack.
struct {
    int x, y, cx, cy;
} createSeen{};
// The last composition and result strings, as cp932 bytes.
std::string compositionSeen, resultSeen;
// Where recordingProc moves the focus when the input method opens or closes; the composition test
// sets both before pushing events.
HWND focusOnOpen = nullptr, focusOnClose = nullptr;

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Answered without recording, which keeps cursor requests out of the compared lists.
    if (message == WM_SETCURSOR) return 0;
    seen.push_back({window, message, wParam, lParam});
    if (message == WM_CREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        createSeen = {create->x, create->y, create->cx, create->cy};
    }
    if (message == WM_IME_NOTIFY && wParam == IMN_SETOPENSTATUS) {
        HIMC context = ImmGetContext(window);
        if (ImmGetOpenStatus(context) != FALSE) SetFocus(focusOnOpen);
        else SetFocus(focusOnClose);
        ImmReleaseContext(window, context);
    }
    if (message == WM_IME_COMPOSITION) {
        HIMC context = ImmGetContext(window);
        char buffer[16];
        if ((lParam & GCS_COMPSTR) != 0) {
            // The function returns the byte count and adds no terminating zero, so the length must
            // come from it. As an argument it runs before assign copies, so buffer is filled by
            // then.
            compositionSeen.assign(buffer, static_cast<size_t>(ImmGetCompositionStringA(context, GCS_COMPSTR, buffer, 16)));
        }
        if ((lParam & GCS_RESULTSTR) != 0) {
            resultSeen.assign(buffer, static_cast<size_t>(ImmGetCompositionStringA(context, GCS_RESULTSTR, buffer, 16)));
        }
        ImmReleaseContext(window, context);
    }
    // Several tests rely on the default handling: it destroys the window on WM_CLOSE and turns a
    // composition result into WM_CHAR messages.
    return DefWindowProcA(window, message, wParam, lParam);
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pinGlDriver()) << SDL_GetError();
        seen.clear();
        compositionSeen.clear();
        resultSeen.clear();
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = recordingProc;
        windowClass.lpszClassName = "TestWindow";
        ASSERT_NE(RegisterClassExA(&windowClass), 0);
        // Spelled in another case than the registered name, so each test already depends on class
        // lookup ignoring case.
        window = CreateWindowExA(0, "testwindow", "test", WS_POPUP, CW_USEDEFAULT, 0, 1024, 768, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        drainMessages();
        // Drops the messages of the creation itself.
        seen.clear();
    }

    void TearDown() override {
        // Some tests destroy the window themselves. It must be gone before its class is
        // unregistered.
        if (IsWindow(window)) DestroyWindow(window);
        UnregisterClassA("TestWindow", nullptr);
    }

    // SDL mouse and window events name their window by this number.
    Uint32 sdlId() const { return SDL_GetWindowID(window->sdlWindow); }

    std::vector<Seen> messages(UINT message) const {
        std::vector<Seen> found;
        for (const Seen& s : seen) {
            if (s.message == message) found.push_back(s);
        }
        return found;
    }

    HWND window = nullptr;
};

}  // namespace

TEST_F(WindowFixture, CreationSendsCreateAndFindsClassesWithoutCase) {
    seen.clear();
    HWND second = CreateWindowExA(0, "TESTWINDOW", "x", WS_POPUP, 10, 20, 64, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_FALSE(seen.empty());
    // WM_CREATE has to come before any other message of the new window.
    EXPECT_EQ(seen.front().message, WM_CREATE);
    EXPECT_EQ(createSeen.cx, 64);
    EXPECT_EQ(createSeen.y, 20);
    DestroyWindow(second);
    EXPECT_FALSE(IsWindow(second));

    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    WNDCLASSEXA again{};
    again.lpfnWndProc = recordingProc;
    // The same class as the one from SetUp apart from case, so registering it again fails.
    again.lpszClassName = "testWINDOW";
    EXPECT_EQ(RegisterClassExA(&again), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
}

TEST_F(WindowFixture, DestroyingSendsDestroyToTheWindowThenItsChildrenAndDropsTheirMessages) {
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, window, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    // The class "Edit" brings its own procedure; replacing it makes the child's messages land in
    // seen too.
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingProc));
    // Nothing pumps the queue before DestroyWindow, so both posted messages are still waiting and
    // must vanish with their windows.
    PostMessageA(window, WM_USER, 1, 2);
    PostMessageA(edit, WM_USER, 3, 4);
    DestroyWindow(window);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, WM_DESTROY);
    EXPECT_EQ(seen[0].window, window);
    EXPECT_EQ(seen[1].message, WM_DESTROY);
    EXPECT_EQ(seen[1].window, edit);
    EXPECT_FALSE(IsWindow(edit));
    MSG msg;
    // The filter lets through WM_USER alone, so a leftover from either window would be found here.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(WindowFixture, KeysBecomeKeyMessagesCharactersAndKeyState) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    pushSdlEvent(event);
    // The event is reused with another scancode, so this is a second press while shift stays down.
    event.key.keysym.scancode = SDL_SCANCODE_RETURN;
    pushSdlEvent(event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    // Print Screen is pushed as a release without a press, and must still give a WM_KEYUP.
    event.key.keysym.scancode = SDL_SCANCODE_PRINTSCREEN;
    pushSdlEvent(event);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof(text.text.text), "%s", "a鍵");
    pushSdlEvent(text);
    drainMessages();

    const auto downs = messages(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    // The message carries the general VK_SHIFT for the left key; GetKeyState below can tell the
    // sides apart.
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>(VK_SHIFT));
    EXPECT_EQ(downs[1].wParam, static_cast<WPARAM>(VK_RETURN));
    const auto ups = messages(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].wParam, static_cast<WPARAM>(VK_SNAPSHOT));
    // Bit 0x8000 means that the key is down; no release of shift has been pushed yet.
    EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    EXPECT_NE(GetKeyState(VK_LSHIFT) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_RSHIFT) & 0x8000, 0);

    // Enter gives its character through TranslateMessage; text comes as cp932 bytes.
    std::string chars;
    // Each WM_CHAR carries one byte, so the double-byte character arrives as two messages that are
    // joined again here.
    for (const Seen& s : messages(WM_CHAR)) chars += static_cast<char>(s.wParam);
    EXPECT_EQ(chars, "\r" + platform::utf8ToCp932("a鍵"));

    // The event is still a key release from above, so this lets go of shift.
    event.key.keysym.scancode = SDL_SCANCODE_LSHIFT;
    pushSdlEvent(event);
    drainMessages();
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(WindowFixture, MousePositionsAreMappedThroughTheLetterbox) {
    // Twice as wide as the logical area and 1.5 times as high: scale 1.5,
    // bars of (2048 - 1536) / 2 = 256 pixels at the sides.
    SDL_SetWindowSize(window->sdlWindow, 2048, 1152);
    // The resize may cause messages of its own; they are handled and dropped before the mouse
    // events.
    drainMessages();
    seen.clear();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = sdlId();
    // Maps to (406 - 256) / 1.5 = 100 across and 300 / 1.5 = 200 down.
    motion.motion.x = 256 + 150;
    motion.motion.y = 300;
    pushSdlEvent(motion);
    SDL_Event button{};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = sdlId();
    button.button.button = SDL_BUTTON_RIGHT;
    button.button.state = SDL_PRESSED;
    // Maps to (100 - 256) / 1.5 = -104: a position in a bar is not clamped to the client area.
    button.button.x = 100;  // in the left bar
    button.button.y = 0;
    pushSdlEvent(button);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = sdlId();
    // Each wheel step counts 120, so -2 gives -240.
    wheel.wheel.y = -2;
    wheel.wheel.mouseX = 256 + 3;
    wheel.wheel.mouseY = 3;
    pushSdlEvent(wheel);
    drainMessages();

    const auto moves = messages(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 100);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 200);
    const auto presses = messages(WM_RBUTTONDOWN);
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(presses[0].lParam), -104);
    EXPECT_EQ(presses[0].wParam & MK_RBUTTON, MK_RBUTTON);
    const auto wheels = messages(WM_MOUSEWHEEL);
    ASSERT_EQ(wheels.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheels[0].wParam), -240);
    // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, so they are
    // converted first. The result is 3 / 1.5 = 2 both ways.
    POINT at{GET_X_LPARAM(wheels[0].lParam), GET_Y_LPARAM(wheels[0].lParam)};
    ASSERT_TRUE(ScreenToClient(window, &at));
    EXPECT_EQ(at.x, 2);
    EXPECT_EQ(at.y, 2);
    RECT client;
    GetClientRect(window, &client);
    // The client area keeps its logical size although the SDL window is now 2048 by 1152.
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 768);
}

TEST_F(WindowFixture, WindowEventsBecomeCloseSizeAndActivation) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = sdlId();
    // Close comes last because handling it destroys the window the other events refer to.
    for (Uint8 kind : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED,
                       SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_CLOSE}) {
        event.window.event = kind;
        pushSdlEvent(event);
    }
    drainMessages();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const Seen& s : seen) {
        // Other messages may arrive in between, so the order is compared for these three kinds
        // alone.
        if (s.message == WM_ACTIVATE || s.message == WM_SIZE || s.message == WM_CLOSE) got.emplace_back(s.message, s.wParam);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected{{WM_ACTIVATE, WA_ACTIVE},   {WM_SIZE, SIZE_MINIMIZED},
                                                         {WM_SIZE, SIZE_MAXIMIZED}, {WM_ACTIVATE, WA_INACTIVE},
                                                         {WM_CLOSE, 0}};
    EXPECT_EQ(got, expected);
    // The default handling of WM_CLOSE destroyed the window.
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowFixture, TheSystemCloseCommandClosesTheWindow) {
    // Other system commands are left alone.
    PostMessageA(window, WM_SYSCOMMAND, 0xF020 /* SC_MINIMIZE */, 0);
    drainMessages();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(messages(WM_CLOSE).empty());
    // The low four bits are the system's own and do not count.
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);
    drainMessages();
    // SC_CLOSE is 0xF060, so the command is 0xF063, and masking with 0xFFF0 gives SC_CLOSE again.
    EXPECT_EQ(messages(WM_CLOSE).size(), 1u);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowFixture, TimersAndQuitComeWhenTheQueueIsEmpty) {
    // Static because a lambda passed as a plain callback pointer cannot capture a local.
    static std::vector<UINT_PTR> fired;
    fired.clear();
    // Success is reported as 1 even though the timer's id is 0; the callback still gets 0.
    ASSERT_EQ(SetTimer(window, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) { fired.push_back(id); }), 1u);
    PostMessageA(window, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER);
    // The quit message is delivered after the posted one, once the queue is empty.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    // Longer than the 10 ms period, so the timer is due.
    Sleep(15);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    // Dispatching a WM_TIMER that has a callback runs the callback, which records the id.
    DispatchMessageA(&msg);
    // The braces make a vector with the single element 0, not an empty one.
    EXPECT_EQ(fired, std::vector<UINT_PTR>{0});
    // Not due again until its period has run out.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(KillTimer(window, 0));
}

TEST_F(WindowFixture, CompositionGoesToTheWindowThatTakesTheFocusWhenTheImeOpens) {
    HWND edit = CreateWindowExA(0, "Edit", "", WS_CHILD, 0, 0, 0, 0, window, nullptr, nullptr, nullptr);
    SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recordingProc));
    focusOnOpen = edit;
    focusOnClose = window;
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::snprintf(editing.edit.text, sizeof(editing.edit.text), "%s", "か");
    // The first editing text opens the input method. The window is told first, and its procedure
    // moves the focus to the edit during that message, so the composition starts in the edit.
    pushSdlEvent(editing);
    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    std::snprintf(input.text.text, sizeof(input.text.text), "%s", "鍵");
    // The committed text gives a second WM_IME_COMPOSITION with the result, then the end and the
    // closing notice, all to the edit.
    pushSdlEvent(input);
    drainMessages();

    std::vector<std::pair<HWND, UINT>> got;
    for (const Seen& s : seen) {
        // The range covers every message number between the two constants, so a stray mouse or
        // timer message would also break the comparison.
        if (s.message >= WM_IME_STARTCOMPOSITION && s.message <= WM_IME_NOTIFY && s.message != WM_CHAR) {
            got.emplace_back(s.window, s.message);
        }
    }
    const std::vector<std::pair<HWND, UINT>> expected{
        {window, WM_IME_NOTIFY},     {edit, WM_IME_STARTCOMPOSITION}, {edit, WM_IME_COMPOSITION},
        {edit, WM_IME_COMPOSITION}, {edit, WM_IME_ENDCOMPOSITION},    {edit, WM_IME_NOTIFY}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(compositionSeen, platform::utf8ToCp932("か"));
    EXPECT_EQ(resultSeen, platform::utf8ToCp932("鍵"));
    // The closing notice made the procedure give the focus back.
    EXPECT_EQ(GetFocus(), window);
    // The edit handed the result to the default handling: its characters follow.
    std::string chars;
    for (const Seen& s : messages(WM_CHAR)) chars += static_cast<char>(s.wParam);
    EXPECT_EQ(chars, platform::utf8ToCp932("鍵"));
}
