/*
 * Holds the shared battle objects in file-local pointers that are created and released as one
 * group; the getters lend plain pointers and ownership stays here. The creating and releasing
 * functions take no lock, so no other thread may be using the getters while they run.
 */
#include "game/app/SharedCursorsAndFactories.h"

#include "game/units/BulletFactories.h"

#include <array>

namespace {

// Indexed by BattleCursor, so the order must match the enum: kAttack is 2 and picks
// cursor_attack.dds.
constexpr std::array<const char*, 4> kCursorFiles = {
    "Resource\\Cursor\\cursor_move.dds",
    "Resource\\Cursor\\cursor_add.dds",
    "Resource\\Cursor\\cursor_attack.dds",
    "Resource\\Cursor\\cursor_edit.dds",
};

std::array<QZCommonLib::HardwareCursor*, 4> cursors{};
IBulletFactory* straightMissileFactory = nullptr;
IBulletFactory* tsubazeriFactory = nullptr;
QZCommonLib::CriticalSection* cardEffectLock = nullptr;

}  // namespace

// Must not run twice without a release between, or the first set leaks.
void createSharedCursorsAndFactories() {
    for (std::size_t i = 0; i < cursors.size(); ++i) cursors[i] = new QZCommonLib::HardwareCursor(kCursorFiles[i], 0, 0);
    straightMissileFactory = new StraightMissileBulletFactory;
    tsubazeriFactory = new TsubazeriHitEffectFactory;
    cardEffectLock = new QZCommonLib::CriticalSection;
}

void releaseSharedCursorsAndFactories() {
    // The reference lets the array element itself be nulled. Deleting null does nothing, so this
    // also works when creation was skipped.
    for (QZCommonLib::HardwareCursor*& cursor : cursors) {
        delete cursor;
        cursor = nullptr;
    }
    delete straightMissileFactory;
    straightMissileFactory = nullptr;
    delete cardEffectLock;
    cardEffectLock = nullptr;
    delete tsubazeriFactory;
    tsubazeriFactory = nullptr;
}

QZCommonLib::HardwareCursor* getBattleCursor(BattleCursor cursor) { return cursors[static_cast<std::size_t>(cursor)]; }

IBulletFactory* getStraightMissileBulletFactory() { return straightMissileFactory; }

IBulletFactory* getTsubazeriHitEffectFactory() { return tsubazeriFactory; }

QZCommonLib::CriticalSection* getCardEffectLock() { return cardEffectLock; }
