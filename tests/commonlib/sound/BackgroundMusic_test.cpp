#include "tests/support/MusicMeter.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/TempDir.h"
#include "commonlib/sound/BackgroundMusic.h"

#include <messagebox.h>
#include <openal_output.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using QZCommonLib::BackgroundMusic;

namespace {

constexpr int kRate = 22050;
constexpr int kBlock = loopback::kMusicBlock;

std::vector<int16_t> tone(int frames) {
    std::vector<int16_t> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<int16_t>(10000 * std::sin(2 * std::numbers::pi * 330 * i / kRate));
    return s;
}

// The music player over the loopback output; the run loop's pump and the
// window's timer are called by the test, so nothing waits on the clock.
class BackgroundMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::openal::useLoopbackOutput(kRate);
        platform::installMessageBoxRecorder();
        dir.write("data/sound/half.wav", riff::pcmWave(1, kRate, tone(kRate / 2)));
    }
    void TearDown() override {
        music.close();
        platform::uninstallMessageBoxRecorder();
    }

    static bool heardBlock() { return loopback::heardMusicBlock(); }
    static double secondsHeard() { return loopback::secondsOfMusicHeard(kRate, 3.0); }

    TempDir dir;
    BackgroundMusic music;
};

}  // namespace

TEST_F(BackgroundMusicTest, ALoopingPieceStartsAgainAtTheTimerAfterItEnds) {
    ASSERT_EQ(music.play("data\\sound\\half.wav", true), S_OK);
    EXPECT_NEAR(secondsHeard(), 0.5, 0.06);
    EXPECT_FALSE(heardBlock());  // ended: waiting for the timer
    music.onTimer();
    EXPECT_TRUE(heardBlock());
    music.onTimer();  // while it plays, the timer changes nothing
    // From its start: the whole half second again.
    EXPECT_NEAR(secondsHeard(), 0.5 - double(kBlock) / kRate, 0.06);
    music.onTimer();
    EXPECT_NEAR(secondsHeard(), 0.5, 0.06);
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}

TEST_F(BackgroundMusicTest, APieceThatDoesNotLoopStaysSilentAndStopHoldsIt) {
    ASSERT_EQ(music.play("data/sound/half.wav", false), S_OK);
    EXPECT_NEAR(secondsHeard(), 0.5, 0.06);
    music.onTimer();
    EXPECT_FALSE(heardBlock());
    // Stopped, a looping piece is not restarted by the timer either.
    ASSERT_EQ(music.play("data/sound/half.wav", true), S_OK);
    EXPECT_TRUE(heardBlock());
    music.stop();
    for (int i = 0; i < 4; ++i) heardBlock();
    EXPECT_FALSE(heardBlock());
    music.onTimer();
    EXPECT_FALSE(heardBlock());
}

TEST_F(BackgroundMusicTest, VolumeFollowsTheRuleAndHoldsForLaterPieces) {
    music.setVolume(0);
    ASSERT_EQ(music.play("data/sound/half.wav", false), S_OK);
    EXPECT_FALSE(heardBlock());
    music.setVolume(100);
    heardBlock();
    EXPECT_TRUE(heardBlock());
}

TEST_F(BackgroundMusicTest, MissingAndUnreadableFilesShowTheirBoxes) {
    EXPECT_EQ(music.play("data\\sound\\BGM_None.wma", true), E_FAIL);
    dir.write("data/sound/fake.wma", riff::pcmWave(1, kRate, tone(100)));  // not ASF
    EXPECT_TRUE(FAILED(music.play("data\\sound\\fake.wma", true)));
    dir.write("data/sound/notes.mp9", "no media at all");
    EXPECT_TRUE(FAILED(music.play("data/sound/notes.mp9", true)));
    const std::vector<platform::RecordedMessageBox> expected = {
        {"BGMusic Sample Error", "Can't find the media file [data\\sound\\BGM_None.wma].", MB_ICONWARNING},
        {"Failed: WMA", "", MB_ICONWARNING},
    };
    EXPECT_EQ(platform::recordedMessageBoxes(), expected);
    // Nothing plays after the failures, and the next good piece does.
    EXPECT_FALSE(heardBlock());
    ASSERT_EQ(music.play("data/sound/half.wav", false), S_OK);
    EXPECT_TRUE(heardBlock());
}
