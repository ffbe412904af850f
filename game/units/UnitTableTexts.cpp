/*
 * Hands out one shared C string per distinct text from a single pool that is created on first use.
 */
#include "game/units/UnitTableTexts.h"

namespace {

SpecStringPool& pool() {
    static SpecStringPool instance;
    return instance;
}

}  // namespace

const char* SpecStringPool::intern(const std::string& text) {
    const auto [entry, added] = texts_.try_emplace(text, static_cast<int32_t>(texts_.size()));
    static_cast<void>(added);
    // Map nodes never move, so later insertions leave this pointer valid.
    return entry->first.c_str();
}

const char* internSpecText(const std::string& text) { return pool().intern(text); }

const char* internSpecTextOrNull(const std::string& text) { return text.empty() ? nullptr : internSpecText(text); }
