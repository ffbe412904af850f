// The mouse record of the input routing: eight 32-bit words, built on the
// stack for each message and handed by pointer. Words a message does not fill
// stay 0.
#pragma once

#include <cstdint>

namespace QZCommonLib {

struct QZMouseEvent {
    std::uint32_t kind = 0;       // 1 pressed, 2 released, 4 held-button repeat, 5 moved
    std::uint32_t time = 0;       // timeGetTime in ms when the message was handled
    std::uint32_t modifiers = 0;  // one bit per key down: Shift, Ctrl, Alt (left, right), Page Up/Down, Up/Down
    std::uint32_t buttons = 0;    // held-buttons mask after this event: 1 left, 2 middle, 4 right
    std::uint32_t button = 0;     // as the mask, or 8 wheel away, 16 wheel toward; 0 for moves and repeats
    std::uint32_t notches = 0;    // wheel only: 120-unit steps, always positive
    std::int32_t x = 0;           // client coordinates
    std::int32_t y = 0;
};

}  // namespace QZCommonLib
