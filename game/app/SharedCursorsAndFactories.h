// The objects the start-up makes for the battle: the battle screen's four
// hardware cursors, the two bullet factories that have no fire-effect name
// and the card-effect lock. They live from start-up until every scene (and
// with them the battle logic thread) is gone.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/framework/HardwareCursor.h"

class IBulletFactory;

enum class BattleCursor { kMove, kAdd, kAttack, kEdit };

// The cursors in the order move, add, attack, edit, then the straight-missile
// factory, the blade-clash factory and the card-effect lock.
void createSharedCursorsAndFactories();
// The cursors in the same order, the straight-missile factory, the lock, then
// the blade-clash factory; each pointer is null after.
void releaseSharedCursorsAndFactories();

// Null outside the shared objects' lifetime.
QZCommonLib::HardwareCursor* getBattleCursor(BattleCursor cursor);
// The scripted actors fire with the first, the blade clash with the second.
IBulletFactory* getStraightMissileBulletFactory();
IBulletFactory* getTsubazeriHitEffectFactory();

// Taken around the work on the units' card effects (logic thread and card
// code). Re-enterable: the thread that holds it may take it again, as an effect
// added from inside the effect tick does.
QZCommonLib::CriticalSection* getCardEffectLock();
