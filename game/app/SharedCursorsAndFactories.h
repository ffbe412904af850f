// The objects the start-up makes for the battle: the battle screen's four
// hardware cursors and the card-effect lock. They live from start-up until
// every scene (and with them the battle logic thread) is gone.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/framework/HardwareCursor.h"

enum class BattleCursor { kMove, kAdd, kAttack, kEdit };

// The cursors in the order move, add, attack, edit, then the card-effect lock.
// The two shared bullet factories come with the bullet factories' own module.
void createSharedCursorsAndFactories();
// The cursors in the same order, then the lock; each pointer is null after.
void releaseSharedCursorsAndFactories();

// Null outside the shared objects' lifetime.
QZCommonLib::HardwareCursor* getBattleCursor(BattleCursor cursor);

// Taken around the work on the units' card effects (logic thread and card
// code). Re-enterable: the thread that holds it may take it again, as an effect
// added from inside the effect tick does.
QZCommonLib::CriticalSection* getCardEffectLock();
