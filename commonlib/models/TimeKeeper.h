// The one clock of the animated world: callers hand it elapsed time in units
// of 1/5000 second, and it passes that time on to every registered ticker.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/CriticalSection.h"
#include "commonlib/base/ISingleton.h"

#include <cstdint>
#include <set>

namespace QZCommonLib {

// Time units per second; key-frame numbers count in the same units.
constexpr int32_t kTimeUnitsPerSecond = 5000;

// Anything that wants the elapsed time. A ticker registers with the keeper
// when built and leaves it when destroyed, both under the keeper's lock, so a
// ticker may be built or destroyed on any thread.
class ATimeTicker {
public:
    ATimeTicker();
    virtual ~ATimeTicker();
    ATimeTicker(const ATimeTicker&) = delete;
    ATimeTicker& operator=(const ATimeTicker&) = delete;

    // Runs inside the keeper's critical section with the time units elapsed
    // since the last tick. The base does nothing.
    virtual void tick(int32_t units);
    // Leaves the keeper now; no tick reaches the ticker afterwards. An owner
    // whose tickers are destroyed while another thread advances the keeper
    // calls it first: by the time the ticker's own destructor leaves, its
    // destructors have already begun rewriting the object a tick would use.
    void detach();
};

class TimeKeeper : public ISingleton<TimeKeeper>, public IAutoTermination {
public:
    static TimeKeeper* getInstance() { return lazyInstance(); }
    ~TimeKeeper() override;

    // Adds units to the pending time; unless paused, delivers the pending
    // time to every ticker and clears it.
    void advance(int32_t units);
    // Resuming delivers the time accumulated while paused in one piece.
    void setPaused(bool paused);
    bool isPaused() const;

private:
    friend class ISingleton<TimeKeeper>;
    friend class ATimeTicker;
    TimeKeeper() = default;

    void add(ATimeTicker* ticker);
    void remove(ATimeTicker* ticker);
    // With the lock held: ticks every ticker with the pending time.
    void deliverPending();

    CriticalSection lock_;
    std::set<ATimeTicker*> tickers_;
    bool paused_ = false;
    int32_t pending_ = 0;
};

}  // namespace QZCommonLib
