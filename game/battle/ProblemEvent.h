// A battle problem for the battle screen's error window: code 0 to 4. The
// session has the notifier and never fires it.
#pragma once

#include <cstdint>

struct ProblemEvent {
    int32_t code;
};
