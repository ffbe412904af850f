#include "commonlib/layout/LayoutTiming.h"

namespace QZCommonLib {

int LayoutFrameClock::advance(float dt) {
    accumulated_ += dt;
    if (accumulated_ < frameLength) return 0;
    const int frames = static_cast<int>(accumulated_ / frameLength);
    accumulated_ = 0;
    return frames;
}

void LayoutFade::start(float from, float to, float seconds) {
    active_ = true;
    elapsed_ = 0;
    duration_ = seconds;
    if (seconds <= 0) {
        // No time to fade over: the rate would divide by zero.
        current_ = to;
        rate_ = 0;
        done_ = true;
        return;
    }
    current_ = from;
    rate_ = (to - from) / seconds;
    done_ = false;
}

void LayoutFade::update(float dt) {
    if (!active_ || done_) return;
    current_ += dt * rate_;
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
        done_ = true;
        elapsed_ = 0;
    }
}

}  // namespace QZCommonLib
