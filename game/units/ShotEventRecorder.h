// The shot-event hook that IBulletFactory::fire consults for every shot: a
// recorder bound to a battle session writes a 38-byte record of each shot
// into its byte queue while the session's logic is not held. The session
// clears the hook and nothing installs a recorder, so in a battle no shot is
// recorded.
//
// Threads: shots are recorded on the logic thread; the queue serialises
// appends with its own lock, so any thread may read it.
#pragma once

#include "commonlib/base/CriticalSection.h"

#include <d3dx9math.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class GameSession;
class ICommandUnit;
struct WeaponSpec;

// A buffer of length-prefixed records.
class ShotEventQueue {
public:
    explicit ShotEventQueue(size_t capacity) : buffer_(capacity) {}

    // Writes n as 32 bits, then the n bytes; false, and nothing written,
    // when they do not fit.
    bool append(const uint8_t* data, uint32_t n);
    size_t used() const;
    // A copy of the bytes written.
    std::vector<uint8_t> contents() const;

private:
    QZCommonLib::CriticalSection lock_;
    std::vector<uint8_t> buffer_;
    size_t used_ = 0;
};

class ShotEventRecorder {
public:
    static constexpr uint32_t kRecordSize = 38;
    static constexpr uint32_t kShotKind = 6;

    // session: not owned, outlives the recorder.
    ShotEventRecorder(GameSession& session, size_t capacity) : session_(session), queue_(capacity) {}

    // fire records nothing while the session's logic is held.
    bool isStopAcknowledged();
    // Appends the record {kind 6, the shooter's and the target's unit
    // numbers (0xFF for none), the factory index, the side mode, the weapon's
    // serial number, start, velocity, timeGetTime}; false when the queue is
    // full.
    bool recordShot(int32_t factoryIndex, ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                    const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, int32_t sideMode);

    const ShotEventQueue& queue() const { return queue_; }

private:
    GameSession& session_;
    ShotEventQueue queue_;
};

// Replaces the listener that fire tells (null: none; not owned).
void setShotEventListener(ShotEventRecorder* listener);
ShotEventRecorder* getShotEventListener();
