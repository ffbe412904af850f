// The clocks of a running layout: whole animation frames at 60 per second,
// and the linear fade of the whole layout's alpha.
#pragma once

namespace QZCommonLib {

class LayoutFrameClock {
public:
    // The whole frames that dt completes. Time is gathered until at least one
    // frame has passed; then what is left over is dropped.
    int advance(float dt);

private:
    static constexpr float frameLength = 1.0f / 60.0f;
    float accumulated_ = 0;
};

class LayoutFade {
public:
    // The alpha goes from `from` to `to` linearly over the seconds; 0 seconds
    // or less goes to `to` at once.
    void start(float from, float to, float seconds);
    // Moves the alpha on until the duration has passed; the last value then
    // stays (it is not clamped to the end value).
    void update(float dt);
    // The faded alpha once a fade was started, else 1.
    float alpha() const { return active_ ? current_ : 1.0f; }
    bool isDone() const { return done_; }

private:
    bool done_ = false;
    bool active_ = false;
    float duration_ = 0, current_ = 1, rate_ = 0, elapsed_ = 0;
};

}  // namespace QZCommonLib
