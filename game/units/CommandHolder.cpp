/*
 * Drops one reference and destroys the part with the last.
 */
#include "game/units/CommandHolder.h"

bool CommandHolder::release() {
    if (--count > 0) return false;
    deleter(pimpl);
    pimpl = nullptr;
    return true;
}
