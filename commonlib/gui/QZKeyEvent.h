// The key record of the input routing: three 32-bit words, built on the stack
// for each key message and handed by pointer.
#pragma once

#include <cstdint>

namespace QZCommonLib {

struct QZKeyEvent {
    std::uint32_t first = 0;       // not filled by the window procedure: always 0
    std::uint32_t time = 0;        // timeGetTime in ms when the message was handled
    std::uint32_t virtualKey = 0;  // the Windows virtual-key code
};

}  // namespace QZCommonLib
