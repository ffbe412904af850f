// The battle session's game-over announcement.
#pragma once

#include <cstdint>

struct GameOverEvent {
    int32_t result;  // 1 or 2
};
