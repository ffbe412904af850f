/*
 * Keeps the global table that factories enter as they are constructed, and carries each shot from
 * the counters to the finished bullet. The table index is also what the shot listener receives, so
 * it tells which factory fired. Sound ids stay at -1, which plays nothing, until loadSounds has
 * run; initBulletFactories reaches only the factories built before it.
 */
#include "game/units/IBulletFactory.h"

#include "commonlib/base/DebugStream.h"
#include "commonlib/sound/SoundEffect.h"
#include "commonlib/sound/SoundResourceMap.h"
#include "game/units/AbstractBullet.h"
#include "game/units/ICommandUnit.h"
#include "game/units/ShotEventRecorder.h"
#include "game/units/UnitTable.h"

#include <stdexcept>
#include <string>

namespace {

// Constant-initialised, so the static factories of any source file may take
// their entries during static initialisation.
IBulletFactory* factoryTable[IBulletFactory::kTableSize] = {};
int32_t factoryCount = 0;

// -1 for a sound the map cannot load.
int32_t soundIdOf(const std::string& name) {
    // A sound that fails with a runtime_error is logged and becomes -1, so loading goes on with
    // the next one.
    try {
        return QZCommonLib::SoundResourceMap::getInstance()->getSoundId(name);
    } catch (const std::runtime_error& error) {
        QZCommonLib::basic_dbg_ostream() << "bullet sound " << name << ": " << error.what() << std::endl;
        return -1;
    }
}

void play3D(int32_t soundId, const D3DXVECTOR3& position) {
    if (soundId < 0) return;
    if (QZCommonLib::SoundEffect* bank = QZCommonLib::SoundEffect::applicationBank()) bank->play3D(soundId, position);
}

}  // namespace

IBulletFactory::IBulletFactory() : index(factoryCount) {
    // Checked before the write, so a 65th factory throws with the table and the count unchanged.
    if (factoryCount >= kTableSize) throw std::length_error("more than 64 bullet factories");
    factoryTable[factoryCount++] = this;
}

IBulletFactory::~IBulletFactory() { factoryTable[index] = nullptr; }

// Counting, recording and the fire sound come before createBullet, so they happen even when it
// returns null.
AbstractBullet* IBulletFactory::fire(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                     const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, int32_t sideMode) {
    if (shooter != nullptr) ++shooter->shotsFired;
    if (target != nullptr) ++target->shotsAimedAt;
    ShotEventRecorder* listener = getShotEventListener();
    if (listener != nullptr && !listener->isStopAcknowledged())
        listener->recordShot(index, shooter, target, weapon, start, velocity, sideMode);
    play3D(fireSoundId, start);
    AbstractBullet* bullet = createBullet(shooter, target, weapon, start, velocity);
    // The slab allocator answers null when it is out of memory.
    if (bullet == nullptr) return nullptr;
    bullet->setSideMode(sideMode);
    bullet->factory = this;
    // Reached only with a real bullet, so a failed creation leaves the shooter's live bullet as it
    // was.
    if (weapon.type == 4 && shooter != nullptr) shooter->registerLiveBullet(bullet);
    return bullet;
}

void IBulletFactory::playHitSound(const D3DXVECTOR3& position) { play3D(hitSoundId, position); }

// Entries are not reused: once the second of three factories is gone, at(1) is null and count() is
// still 3.
IBulletFactory* IBulletFactory::at(int32_t index) {
    return index >= 0 && index < factoryCount ? factoryTable[index] : nullptr;
}

int32_t IBulletFactory::count() { return factoryCount; }

void IBulletFactory::loadSoundsOfKind(const char* kind) {
    fireSoundId = soundIdOf(std::string("fire_") + kind);
    hitSoundId = soundIdOf(std::string("hit_") + kind);
}

void initBulletFactories() {
    for (int32_t i = 0; i < factoryCount; ++i)
        if (factoryTable[i] != nullptr) factoryTable[i]->loadSounds();
}
