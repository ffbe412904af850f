#include "game/app/SharedCursorsAndFactories.h"

#include <array>

namespace {

constexpr std::array<const char*, 4> kCursorFiles = {
    "Resource\\Cursor\\cursor_move.dds",
    "Resource\\Cursor\\cursor_add.dds",
    "Resource\\Cursor\\cursor_attack.dds",
    "Resource\\Cursor\\cursor_edit.dds",
};

std::array<QZCommonLib::HardwareCursor*, 4> cursors{};
QZCommonLib::CriticalSection* cardEffectLock = nullptr;

}  // namespace

void createSharedCursorsAndFactories() {
    for (std::size_t i = 0; i < cursors.size(); ++i) cursors[i] = new QZCommonLib::HardwareCursor(kCursorFiles[i], 0, 0);
    cardEffectLock = new QZCommonLib::CriticalSection;
}

void releaseSharedCursorsAndFactories() {
    for (QZCommonLib::HardwareCursor*& cursor : cursors) {
        delete cursor;
        cursor = nullptr;
    }
    delete cardEffectLock;
    cardEffectLock = nullptr;
}

QZCommonLib::HardwareCursor* getBattleCursor(BattleCursor cursor) { return cursors[static_cast<std::size_t>(cursor)]; }

QZCommonLib::CriticalSection* getCardEffectLock() { return cardEffectLock; }
