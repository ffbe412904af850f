/*
 * Computes the next key frame from the controller's current frame, the elapsed units and the
 * signed rate. The position lives in the controller and the range and rate in the motion;
 * TermMotion adds a finished flag that start resets. What advance returns is time left over: all
 * of it for a still motion, none for a loop, and the part past the end for a motion that plays
 * once.
 */
#include "commonlib/models/Motion.h"

#include "commonlib/models/AnimationControler.h"

#include <cstdlib>
#include <limits>

namespace QZCommonLib {

namespace {

// trunc(units x rate) and frame + step, saturated to 32 bits so that huge
// times or rates never wrap into a wrong frame.
int32_t saturate(double value) {
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// The cast drops the fraction toward zero on each call: 3 units at rate 0.5 move 1 frame, not 1.5.
int32_t step(int32_t units, float rate) { return saturate(static_cast<double>(units * rate)); }

int32_t moved(int32_t frame, int32_t units, float rate) {
    return saturate(static_cast<double>(frame) + step(units, rate));
}

}  // namespace

Motion::Motion(int32_t id, int32_t frame) : id_(id), firstFrame_(frame) {}

void Motion::setSpeed(float speed, int32_t addedRate) {
    if (speed > 0.001f) speed_ = speed;
    // Uses the speed passed in, even one too small to be kept: setSpeed(0, 2) leaves speed_ alone
    // and makes the rate 2.
    rate_ = speed * scale_ + static_cast<float>(addedRate);
}

int32_t Motion::advance(AnimationControler* controler, int32_t units) {
    controler->setFrame(firstFrame_);
    return units;
}

void Motion::start(AnimationControler* controler, int32_t) { controler->setFrame(firstFrame_); }

Motion* Motion::still() {
    // One object shared by all callers, which must not delete it.
    static Motion motion(0, 0);
    return &motion;
}

LoopMotion::LoopMotion(int32_t first, int32_t last, int32_t id)
    : Motion(id, first),
      lastFrame_(last),
      reverse_(first > last),
      length_(saturate(std::abs(static_cast<double>(last) - first))) {}

int32_t LoopMotion::advance(AnimationControler* controler, int32_t units) {
    int32_t f = moved(controler->frame(), units, signedRate());
    // A range of one frame has length 0, which the remainders below could not divide by.
    if (length_ == 0) {
        f = firstFrame_;
    } else if (!reverse_) {
        if (f < firstFrame_) f = firstFrame_;
        else if (f > lastFrame_) f = firstFrame_ + static_cast<int32_t>((int64_t{f} - lastFrame_) % length_);
    } else {
        if (f > firstFrame_) f = firstFrame_;
        else if (f < lastFrame_) f = firstFrame_ - static_cast<int32_t>((int64_t{lastFrame_} - f) % length_);
    }
    controler->setFrame(f);
    return 0;
}

void LoopMotion::start(AnimationControler* controler, int32_t) { controler->setFrame(firstFrame_); }

TermMotion::TermMotion(int32_t first, int32_t last, int32_t id) : LoopMotion(first, last, id) {}

int32_t TermMotion::advance(AnimationControler* controler, int32_t units) {
    const float r = signedRate();
    int32_t f = moved(controler->frame(), units, r);
    // Strict, so landing exactly on the last frame uses all the time and leaves the motion
    // unfinished until a later advance goes past it.
    const bool passed = reverse_ ? f < lastFrame_ : f > lastFrame_;
    if (!passed) {
        controler->setFrame(f);
        return 0;
    }
    finished_ = true;
    // Frames past the end divided by the rate give unused time: ending at 100, frame 130 at rate
    // 1.5 leaves 30 / 1.5 = 20 units. In a reversed range both values are negative, so the result
    // is still positive.
    const double overshoot = static_cast<double>(f) - lastFrame_;
    controler->setFrame(lastFrame_);
    // r cannot be 0 here: a still rate never passes the end.
    return saturate(overshoot / r);
}

void TermMotion::start(AnimationControler* controler, int32_t units) {
    finished_ = false;
    int32_t f = moved(firstFrame_, units, signedRate());
    // Unlike advance, reaching the last frame exactly already counts as finished here.
    if (reverse_ ? f <= lastFrame_ : f >= lastFrame_) {
        finished_ = true;
        f = lastFrame_;
    }
    controler->setFrame(f);
}

}  // namespace QZCommonLib
