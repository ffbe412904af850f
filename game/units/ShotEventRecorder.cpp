/*
 * Packs each shot into a fixed little-endian record and appends it, behind its length, to a buffer
 * of fixed size guarded by a lock. recordShot lays out the bytes and ShotEventQueue::append stores
 * them; one global pointer names the recorder that is listening.
 */
#include "game/units/ShotEventRecorder.h"

#include "commonlib/base/LittleEndian.h"
#include "game/battle/GameSession.h"
#include "game/units/ICommandUnit.h"
#include "game/units/UnitTable.h"

#include <windows.h>

#include <algorithm>
#include <bit>

namespace {

ShotEventRecorder* listener = nullptr;

// The -1 becomes 0xFF as a byte; unit numbers above 255 keep just their low byte.
uint8_t unitNumberOf(ICommandUnit* unit) { return static_cast<uint8_t>(unit != nullptr ? unit->getUnitNumber() : -1); }

void writeVector(uint8_t* p, const D3DXVECTOR3& v) {
    QZCommonLib::writeLE32(p, std::bit_cast<uint32_t>(v.x));
    QZCommonLib::writeLE32(p + 4, std::bit_cast<uint32_t>(v.y));
    QZCommonLib::writeLE32(p + 8, std::bit_cast<uint32_t>(v.z));
}

}  // namespace

bool ShotEventQueue::append(const uint8_t* data, uint32_t n) {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    // Each record takes n + 4 bytes, so a capacity of 100 holds two shots of 42 and refuses the
    // third.
    if (used_ + n + 4 > buffer_.size()) return false;
    QZCommonLib::writeLE32(&buffer_[used_], n);
    std::copy(data, data + n, buffer_.begin() + static_cast<std::ptrdiff_t>(used_ + 4));
    used_ += n + 4;
    return true;
}

size_t ShotEventQueue::used() const {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    return used_;
}

std::vector<uint8_t> ShotEventQueue::contents() const {
    QZCommonLib::CriticalSection::Guard guard(lock_);
    // Copied under the lock, so a reader never sees half an appended record.
    return {buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(used_)};
}

bool ShotEventRecorder::isStopAcknowledged() { return session_.isStopAcknowledged(); }

bool ShotEventRecorder::recordShot(int32_t factoryIndex, ICommandUnit* shooter, ICommandUnit* target,
                                   const WeaponSpec& weapon, const D3DXVECTOR3& start, const D3DXVECTOR3& velocity,
                                   int32_t sideMode) {
    uint8_t record[kRecordSize];
    QZCommonLib::writeLE32(record, kShotKind);
    record[4] = unitNumberOf(shooter);
    record[5] = unitNumberOf(target);
    record[6] = static_cast<uint8_t>(factoryIndex);
    record[7] = static_cast<uint8_t>(sideMode);
    record[8] = static_cast<uint8_t>(weapon.index);
    // Low byte first: index 300 is stored as 0x2C, 0x01.
    record[9] = static_cast<uint8_t>(weapon.index >> 8);
    // Two vectors of 12 bytes fill 10 to 33, leaving 34 to 37 for the time.
    writeVector(record + 10, start);
    writeVector(record + 22, velocity);
    QZCommonLib::writeLE32(record + 34, timeGetTime());
    return queue_.append(record, kRecordSize);
}

void setShotEventListener(ShotEventRecorder* value) { listener = value; }

ShotEventRecorder* getShotEventListener() { return listener; }
