// A mouse record as the input routing builds it, for tests that hand one to a
// layer or a part directly.
#pragma once

#include "commonlib/gui/QZMouseEvent.h"

#include <cstdint>

inline QZCommonLib::QZMouseEvent mouse(std::uint32_t kind, std::uint32_t button, int x, int y) {
    QZCommonLib::QZMouseEvent event;
    event.kind = kind;
    event.button = button;
    event.x = x;
    event.y = y;
    return event;
}
