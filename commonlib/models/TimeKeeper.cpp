#include "commonlib/models/TimeKeeper.h"

#include <algorithm>
#include <limits>

namespace QZCommonLib {

ATimeTicker::ATimeTicker() { TimeKeeper::getInstance()->add(this); }

ATimeTicker::~ATimeTicker() { detach(); }

void ATimeTicker::detach() {
    // A ticker that outlives the exit sweep has nothing left to leave.
    if (TimeKeeper* keeper = TimeKeeper::liveInstance()) keeper->remove(this);
}

void ATimeTicker::tick(int32_t) {}

TimeKeeper::~TimeKeeper() = default;

void TimeKeeper::advance(int32_t units) {
    CriticalSection::Guard guard(lock_);
    // Saturate rather than wrap: a very long pause must not turn into
    // negative time.
    const int64_t sum = int64_t{pending_} + units;
    pending_ = static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    if (!paused_) deliverPending();
}

void TimeKeeper::setPaused(bool paused) {
    CriticalSection::Guard guard(lock_);
    if (paused_ && !paused) deliverPending();
    paused_ = paused;
}

bool TimeKeeper::isPaused() const {
    CriticalSection::Guard guard(lock_);
    return paused_;
}

void TimeKeeper::add(ATimeTicker* ticker) {
    CriticalSection::Guard guard(lock_);
    tickers_.insert(ticker);
}

void TimeKeeper::remove(ATimeTicker* ticker) {
    CriticalSection::Guard guard(lock_);
    tickers_.erase(ticker);
}

void TimeKeeper::deliverPending() {
    const int32_t units = pending_;
    pending_ = 0;
    // A tick may build or destroy tickers on this thread (the lock is
    // recursive), so the walk finds its next ticker afresh after each call.
    for (auto it = tickers_.begin(); it != tickers_.end();) {
        ATimeTicker* ticker = *it;
        ticker->tick(units);
        it = tickers_.upper_bound(ticker);
    }
}

}  // namespace QZCommonLib
