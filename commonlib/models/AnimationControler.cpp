/*
 * Runs one current motion at a time and moves on through a queue of others as each hands back
 * unused time.
 */
#include "commonlib/models/AnimationControler.h"

namespace QZCommonLib {

AnimationControler::AnimationControler(int32_t channel) : channel_(channel), current_(Motion::still()) {}

AnimationControler::~AnimationControler() = default;

void AnimationControler::tick(int32_t units) {
    const int32_t left = current_->advance(this, units);
    // With nothing queued the current motion stays and the time left over is dropped.
    if (left == 0 || queue_.empty()) return;
    current_ = queue_.front();
    queue_.pop_front();
    current_->start(this, left);
}

void AnimationControler::setMotion(Motion* motion) {
    queue_.clear();
    if (motion == nullptr) {
        // The still motion is put in place without a start call, unlike the other motions.
        current_ = Motion::still();
        return;
    }
    current_ = motion;
    current_->start(this, 0);
}

int32_t AnimationControler::queueMotion(Motion* motion) {
    if (motion == nullptr) return 0;
    queue_.push_back(motion);
    return static_cast<int32_t>(queue_.size());
}

}  // namespace QZCommonLib
