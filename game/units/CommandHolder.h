// The reference-counted holder of an action command's private part: the count
// starts at 1 and the deleter destroys the part when it falls to 0.
#pragma once

#include <cstdint>

class BasicCommand;

struct CommandHolder {
    int32_t count = 1;
    BasicCommand* pimpl = nullptr;
    void (*deleter)(BasicCommand*) = nullptr;

    // Counts one holder less; at 0 the part is deleted. True when it was.
    bool release();
};
