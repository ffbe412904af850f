// Window messages for tests: SDL events pushed as the system would send
// them, and the queue dispatched as the run loop does.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

// Dispatches every waiting message but timers, translating keys to characters.
inline void drainMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_TIMER) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

inline void pushSdlEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

// Text typed (SDL_TEXTINPUT) or composed by the IME (SDL_TEXTEDITING), then dispatched.
inline void sendText(const char* utf8, bool composing = false) {
    SDL_Event event{};
    if (composing) {
        event.type = SDL_TEXTEDITING;
        std::snprintf(event.edit.text, sizeof(event.edit.text), "%s", utf8);
    } else {
        event.type = SDL_TEXTINPUT;
        std::snprintf(event.text.text, sizeof(event.text.text), "%s", utf8);
    }
    pushSdlEvent(event);
    drainMessages();
}

// A key going down or up, then dispatched.
inline void sendKey(SDL_Scancode code, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = code;
    pushSdlEvent(event);
    drainMessages();
}
