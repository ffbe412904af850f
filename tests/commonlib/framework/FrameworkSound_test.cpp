#include "tests/support/GlDriverPin.h"
#include "tests/support/MusicMeter.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/TempDir.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/sound/BackgroundMusic.h"
#include "commonlib/sound/SoundEffect.h"

#include <SDL.h>
#include <messagebox.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

using QZCommonLib::AbstractDX9Wrapper;
using QZCommonLib::SoundEffect;

namespace {

constexpr int kRate = 22050;

class SoundFramework : public AbstractDX9Wrapper {
public:
    SoundFramework() : AbstractDX9Wrapper("SoundFrameworkTest", 107, 109, 0, 32771, 105) {}
    std::function<void()> everyFrame;
    using AbstractDX9Wrapper::onTimer;

protected:
    void onFrame(float) override { everyFrame(); }
};

}  // namespace

// The music is fed only by the turns of the run loop, and a looping piece
// that has ended starts again at the framework's timer.
TEST(FrameworkSound, TheRunLoopFeedsTheMusicAndTheTimerRestartsIt) {
    ASSERT_TRUE(pinGlDriver()) << SDL_GetError();
    platform::setMainThread();
    platform::installMessageBoxRecorder();
    platform::openal::useLoopbackOutput(kRate);
    TempDir dir;
    std::vector<int16_t> half(kRate / 2);
    for (size_t i = 0; i < half.size(); ++i)
        half[i] = static_cast<int16_t>(10000 * std::sin(2 * std::numbers::pi * 330 * double(i) / kRate));
    dir.write("data/sound/half.wav", riff::pcmWave(1, kRate, half));
    {
        SoundFramework framework;
        ASSERT_NE(framework.getBGMPlayer(), nullptr);
        EXPECT_EQ(framework.getSoundEffect(), nullptr);
        ASSERT_EQ(framework.create(nullptr), 0);
        // The bank comes with the window and is the one the sound names load into.
        ASSERT_NE(framework.getSoundEffect(), nullptr);
        EXPECT_EQ(SoundEffect::applicationBank(), framework.getSoundEffect());
        // Only the test's timer calls count.
        KillTimer(framework.getWindow(), 0);

        constexpr int kTimerFrame = 40, kLastFrame = 60;
        std::vector<bool> heard;
        framework.everyFrame = [&] {
            const loopback::Rms r = loopback::render(loopback::kMusicBlock);
            heard.push_back(r.left > 50);
            if (heard.size() == kTimerFrame) framework.onTimer(framework.getWindow(), WM_TIMER, 0, 0);
            if (heard.size() == kLastFrame) PostMessageA(framework.getWindow(), WM_CLOSE, 0, 0);
        };
        ASSERT_EQ(framework.getBGMPlayer()->play("data/sound/half.wav", true), S_OK);
        EXPECT_EQ(framework.run(), 0u);

        ASSERT_GE(heard.size(), size_t(kLastFrame));
        // Half a second is about 21 blocks, heard in one piece.
        int first = 0;
        while (first < kTimerFrame && heard[size_t(first)]) ++first;
        EXPECT_NEAR(first, kRate / 2.0 / loopback::kMusicBlock, 2);
        for (int i = first; i < kTimerFrame; ++i) EXPECT_FALSE(heard[size_t(i)]) << i;
        for (int i = kTimerFrame; i < kLastFrame; ++i) EXPECT_TRUE(heard[size_t(i)]) << i;
        EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    }
    EXPECT_EQ(SoundEffect::applicationBank(), nullptr);
    platform::uninstallMessageBoxRecorder();
}
