// The current key frame of one animated channel, its motion and the motions
// queued after it; driven by the time keeper.
#pragma once

#include "commonlib/models/Motion.h"
#include "commonlib/models/TimeKeeper.h"

#include <cstdint>
#include <deque>

namespace QZCommonLib {

// Motions are not owned. The controller itself takes no lock: its owner
// changes motions and reads the frame under its own locks, while tick runs
// under the time keeper's.
class AnimationControler : public ATimeTicker {
public:
    explicit AnimationControler(int32_t channel = 0);
    ~AnimationControler() override;

    // Lets the current motion use the time; when it hands time back and a
    // motion is queued, the next one starts with that time (one per tick).
    void tick(int32_t units) override;
    virtual int32_t frame() const { return frame_; }
    virtual Motion* currentMotion() const { return current_; }

    // Empties the queue; a motion becomes current and starts at once, null
    // returns to the still motion and keeps the frame until the next tick.
    void setMotion(Motion* motion);
    // Appends a motion; returns the queue length, or 0 for null (not queued).
    int32_t queueMotion(Motion* motion);

    void setFrame(int32_t frame) { frame_ = frame; }
    int32_t channel() const { return channel_; }

private:
    int32_t frame_ = 0;
    int32_t channel_;
    Motion* current_;
    std::deque<Motion*> queue_;
};

}  // namespace QZCommonLib
