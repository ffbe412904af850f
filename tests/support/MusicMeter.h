// The music as the run loop hears it: the decoder pumped (platform::pumpMediaGraphs)
// and the loopback output mixed, block by block.
#pragma once

#include "tests/support/LoopbackMeter.h"

#include <dshow.h>

namespace loopback {

// One block of the run loop; true when it was heard.
constexpr int kMusicBlock = 512;
inline bool heardMusicBlock() {
    platform::pumpMediaGraphs();
    const Rms r = render(kMusicBlock);
    return std::sqrt((r.left * r.left + r.right * r.right) / 2) > 50;
}

// Seconds of music heard at the rate before it falls silent (at most limit),
// then a few blocks more, past the end of the stream.
inline double secondsOfMusicHeard(int rate, double limit) {
    int blocks = 0;
    while (blocks * double(kMusicBlock) / rate < limit && heardMusicBlock()) ++blocks;
    for (int i = 0; i < 8; ++i) heardMusicBlock();
    return blocks * double(kMusicBlock) / rate;
}

}  // namespace loopback
