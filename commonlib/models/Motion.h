// How an animated channel's key frame moves over time: held still, looping
// over a range, or played once to the end of a range.
#pragma once

#include <cstdint>

namespace QZCommonLib {

class AnimationControler;

// The still motion and the base of the family.
class Motion {
public:
    Motion(int32_t id, int32_t frame);
    virtual ~Motion() = default;

    // A speed above 0.001 is kept; the rate is always speed x scale + added.
    virtual void setSpeed(float speed, int32_t addedRate);
    // Moves the controller's frame by the time units; returns the units the
    // motion did not use (a still motion uses none).
    virtual int32_t advance(AnimationControler* controler, int32_t units);
    // Puts the controller's frame where the motion starts, units into it.
    virtual void start(AnimationControler* controler, int32_t units);
    virtual bool isFinished() const { return true; }
    virtual bool isLooping() const { return false; }
    virtual int32_t firstFrame() const { return firstFrame_; }
    virtual int32_t lastFrame() const { return firstFrame_; }
    virtual bool isReverse() const { return false; }

    int32_t id() const { return id_; }
    float speed() const { return speed_; }
    float rate() const { return rate_; }

    // The still motion every controller starts with (id 0, frame 0).
    static Motion* still();

protected:
    // The rate, negated for a range that runs backwards.
    float signedRate() const { return isReverse() ? -rate_ : rate_; }

    int32_t id_;
    int32_t firstFrame_;
    float scale_ = 1.0f;
    float speed_ = 1.0f;
    float rate_ = 1.0f;  // key-frame units per time unit
};

// Repeats first..last (either way round) for ever.
class LoopMotion : public Motion {
public:
    LoopMotion(int32_t first, int32_t last, int32_t id);

    int32_t advance(AnimationControler* controler, int32_t units) override;
    void start(AnimationControler* controler, int32_t units) override;
    bool isFinished() const override { return false; }
    bool isLooping() const override { return true; }
    int32_t lastFrame() const override { return lastFrame_; }
    bool isReverse() const override { return reverse_; }

protected:
    int32_t lastFrame_;
    bool reverse_;
    int32_t length_;
};

// Plays first..last once and stays on the last frame, handing the time past
// the end to whatever follows.
class TermMotion : public LoopMotion {
public:
    TermMotion(int32_t first, int32_t last, int32_t id);

    int32_t advance(AnimationControler* controler, int32_t units) override;
    void start(AnimationControler* controler, int32_t units) override;
    bool isFinished() const override { return finished_; }
    bool isLooping() const override { return false; }

private:
    bool finished_ = false;
};

}  // namespace QZCommonLib
