// Loudness of what the loopback output plays (platform::openal::useLoopbackOutput):
// the tests mix the output themselves, block by block, so nothing waits on
// the clock.
#pragma once

#include <openal_output.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace loopback {

struct Rms {
    double left = 0, right = 0;
};

// Mixes the next frames and measures each channel.
inline Rms render(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    EXPECT_TRUE(platform::openal::renderLoopback(out.data(), frames));
    Rms r;
    for (int i = 0; i < frames; ++i) {
        r.left += double(out[2 * i]) * out[2 * i];
        r.right += double(out[2 * i + 1]) * out[2 * i + 1];
    }
    r.left = std::sqrt(r.left / frames);
    r.right = std::sqrt(r.right / frames);
    return r;
}

}  // namespace loopback
