// Whole benchmark runs without a window: the program's own start-up over the
// whole sample data set (with a short script of the tests in place of the
// shipped one), the real scenes and renderer on the offscreen driver, and the
// simulated clock moved on by each frame, so the logic thread ticks once a
// frame with the frame's time. From the click on "b@start" to the main
// window's resume the counters then follow from the frame time alone.
#include "tests/support/FrameSteps.h"
#include "tests/support/GlDriverPin.h"
#include "tests/support/TempDir.h"

#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "commonlib/base/AutoTermination.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/gui/QZKeyEvent.h"
#include "commonlib/resources/PackFileSystem.h"
#include "game/app/Application.h"
#include "game/app/StartUp.h"
#include "game/battle/BenchmarkScore.h"
#include "game/screens/BenchmarkMainWindow.h"
#include "game/screens/SinglePlayScene3D.h"
#include "game/units/UnitTable.h"
#include "tools/resgen/Generators.h"

#include <gtest/gtest.h>
#include <messagebox.h>
#include <simulated_clock.h>

#include <string>

namespace {

// The tests' script: its one event fires at 2 s of battle time, and its END
// comes 3 s of the event's own time later.
constexpr const char* kShortScript =
    "# the tests' benchmark script\n"
    "EVENT,short\n"
    "trigger,TIME,2\n"
    "3,END\n";

constexpr int kStartX = 92 + 100, kButtonY = 616 + 26;  // the centre of "b@start"
constexpr std::uint32_t kSpace = 0x20;

class BenchmarkRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pinGlDriver());
        platform::setMainThread();
        platform::installMessageBoxRecorder();
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        for (const resgen::Generator& generator : resgen::generators()) generator.run(context, output);
        output.packed(2, kScript, resgen::dataText(kShortScript, false));
        output.write(dir.path());
        platform::useSimulatedClock(0);
        ASSERT_TRUE(startUp.start());
        framework = QZCommonLib::AbstractDX9Wrapper::instance();
        device = QZCommonLib::AbstractDX9Wrapper::getDevice();
    }
    void TearDown() override {
        startUp.tearDown();  // joins a logic thread still running
        platform::useRealClock();
        QZCommonLib::Draw3DEnvironment::setWaterSurfaceMaker(nullptr);
        clearVantorSpecs();
        QZCommonLib::autoTerminationSweep();
        platform::uninstallMessageBoxRecorder();
    }

    // One frame of the run loop: the clock moves on by the frame's time, in
    // which the logic thread makes its pass, then every layer is updated by
    // that time and drawn.
    void frame(DWORD milliseconds) {
        platform::advanceSimulatedClock(milliseconds);
        platform::showQueuedMessageBoxes();
        stepFrame(*framework, device, static_cast<float>(milliseconds) / 1000.0f);
    }
    void frames(int count, DWORD milliseconds) {
        for (int i = 0; i < count; ++i) frame(milliseconds);
    }
    QZCommonLib::AbstractScene* top() { return framework->layerTopScene(0); }
    // The packs written again with that file in place of the set's, mounted
    // anew; returns the file's text as it was.
    std::string replacePacked(const std::string& name, const std::string& text) {
        resgen::ResourceOutput changed = output;
        changed.packed(2, name, text);
        changed.write(dir.path());
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::PackFileSystem::instance().mount("Resource");
        return text;
    }
    void restorePacks() {
        output.write(dir.path());
        QZCommonLib::PackFileSystem::instance().unmountAll();
        QZCommonLib::PackFileSystem::instance().mount("Resource");
    }

    // Through both logos, a key released every frame, to the main window.
    BenchmarkMainWindow* mainWindow() {
        QZCommonLib::QZKeyEvent release;
        release.virtualKey = kSpace;
        for (int i = 0; i < 600 && dynamic_cast<BenchmarkMainWindow*>(top()) == nullptr; ++i) {
            frame(16);
            framework->layer(0)->keyReleased(&release);
        }
        return dynamic_cast<BenchmarkMainWindow*>(top());
    }

    // What a run counted, read when the main window is back.
    struct Counted {
        int frames;
        float seconds;
        float score;
        int grade;
    };
    // A click on "b@start" after ten frames of the main window, then frames
    // until the main window is on top again.
    Counted run(BenchmarkMainWindow* window, DWORD milliseconds) {
        frames(10, milliseconds);
        const float before = benchmarkScore;
        benchmarkScore = -1;  // END writes it
        clickLayer(*framework->layer(0), kStartX, kButtonY);
        bool pushed = false, scored = false, back = false;
        for (int i = 0; i < 2000 && !back; ++i) {
            frame(milliseconds);
            pushed = pushed || window->getSession() != nullptr;
            const bool scoredBefore = scored;
            scored = benchmarkScore >= 0;
            back = pushed && top() == window;
            if (back) {
                EXPECT_TRUE(scoredBefore) << "END's frame comes before the resume";
            }
        }
        EXPECT_TRUE(back);
        if (!scored) benchmarkScore = before;
        return {benchmarkFrameCount, benchmarkElapsedSeconds, benchmarkScore, benchmarkGrade};
    }

    // The schedule of a run at frames of dt ms, p being the frame in which
    // the start button pushes the battle screen (its draw is the first
    // counted; its first update, in p + 1, adds no seconds). The logic
    // thread's first pass comes 9 ms (its two sleeps) after the push, then
    // one a frame of dt: the event fires in the first frame p + i whose pass
    // brings the battle time to 2 s, and its scene is added at the end of
    // that frame's draw. The scene's clock then reaches 3 s in its m-th
    // update, in frame p + i + m, where END takes i + m frames over i + m - 1
    // updates. The main window is back in the next frame, whose draw the
    // battle still counts.
    static Counted schedule(DWORD dt) {
        const float step = static_cast<float>(dt) / 1000.0f;
        int i = 0;
        for (float battle = 0.009f; battle < 2.0f; battle += step) ++i;
        int m = 0;
        for (float clock = 0; clock < 3.0f; clock += step) ++m;
        float seconds = 0;
        for (int update = 0; update < i + m - 1; ++update) seconds += step;
        const float score = static_cast<float>(i + m) / seconds;
        return {i + m + 1, seconds, score, benchmarkGradeOf(score)};
    }
    static void expectCounted(const Counted& counted, const Counted& expected) {
        EXPECT_EQ(counted.frames, expected.frames);
        EXPECT_FLOAT_EQ(counted.seconds, expected.seconds);
        EXPECT_FLOAT_EQ(counted.score, expected.score);
        EXPECT_EQ(counted.grade, expected.grade);
    }

    static constexpr const char* kScript = "Resource\\Scripts\\Benchmark.csv";

    TempDir dir;
    resgen::ResourceOutput output;  // the data set as written
    StartUp startUp{dir.path().string()};
    QZCommonLib::AbstractDX9Wrapper* framework = nullptr;
    IDirect3DDevice9* device = nullptr;
};

}  // namespace

TEST_F(BenchmarkRun, SixteenMillisecondFramesGiveTheScoreOfTheScheduleAndTheExcellentTexts) {
    BenchmarkMainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    const Counted expected = schedule(16);
    EXPECT_EQ(expected.frames, 125 + 188 + 1);  // i = 125, m = 188
    EXPECT_EQ(expected.grade, 1);
    expectCounted(run(window, 16), expected);
    const BenchmarkResultTexts shown = window->shownTexts();
    EXPECT_EQ(shown.score, "62.700");  // 313 frames in 312 updates of 16 ms
    EXPECT_EQ(shown.rating, "EXCELLENT");
    EXPECT_EQ(shown.explanation.rfind("40 frames per second or more.", 0), 0u) << shown.explanation;
    EXPECT_EQ(window->getSession(), nullptr);
}

TEST_F(BenchmarkRun, AfterABrokenSetAnEighthOfASecondAFrameGivesJustAboveEightAndRepeatedRunsCountAlike) {
    BenchmarkMainWindow* window = mainWindow();
    ASSERT_NE(window, nullptr);
    // A start on a broken set shows its box and leaves no session behind.
    replacePacked("Resource\\Benchmark\\CardDeckKVRA1.csv", "1101\n");
    frames(10, 125);
    clickLayer(*framework->layer(0), kStartX, kButtonY);
    frames(40, 125);
    ASSERT_EQ(platform::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::recordedMessageBoxes()[0].text.rfind("Resource\\Benchmark\\CardDeckKVRA1.csv: ", 0), 0u);
    EXPECT_EQ(top(), window);
    EXPECT_EQ(window->getSession(), nullptr);
    restorePacks();
    platform::installMessageBoxRecorder();

    const Counted expected = schedule(125);
    EXPECT_EQ(expected.frames, 16 + 24 + 1);  // i = 16, m = 24: 40 frames in 4.875 s
    EXPECT_EQ(expected.grade, 4);
    expectCounted(run(window, 125), expected);
    BenchmarkResultTexts shown = window->shownTexts();
    EXPECT_EQ(shown.score, "8.205");
    EXPECT_EQ(shown.rating, "FAIR");  // the RESULT_POOR text
    EXPECT_EQ(shown.explanation.rfind("8 to 15 frames per second.", 0), 0u) << shown.explanation;
    // A second start, on the same window and model cache, runs alike.
    expectCounted(run(window, 125), expected);
    EXPECT_EQ(window->shownTexts().score, "8.205");
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
}
