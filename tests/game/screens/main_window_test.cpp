// The benchmark main window on the offscreen framework over the sample data,
// reached as the program reaches it, through the two maker logos: the result
// texts of its first resume and after runs, drawn and as texts, the option
// window opened and closed by its buttons, and both answers to quitting.
#include "WindowSceneFixture.h"

#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/BenchmarkScore.h"
#include "game/screens/BenchmarkMainWindow.h"
#include "game/screens/MakerLogoWindow.h"
#include "game/screens/OptionWindow.h"
#include "game/screens/WindowFlow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint32_t kSpace = 0x20;
// The buttons' centres and the score's text area.
constexpr int kButtonY = 616 + 26, kOptionX = 92 + 2 * 230 + 100;
constexpr int kOkX = 728 + 80, kOkY = 636 + 22;  // of the option window
constexpr RECT kScoreArea{224, 302, 224 + 300, 302 + 64};

class MainWindowTest : public WindowSceneFixture {
protected:
    void SetUp() override {
        WindowSceneFixture::SetUp();
        mountLayouts();
        preference = std::make_unique<Preference>(dir.path().string());
        Application::setPreference(preference.get());
        benchmarkScore = 0;
        benchmarkGrade = 0;
    }
    void TearDown() override {
        WindowSceneFixture::TearDown();
        Application::setPreference(nullptr);
    }

    // Through the logos, each ended by a key as soon as it may be, to the
    // main window's first resume and first frame.
    BenchmarkMainWindow* start() {
        openWindow(Window::makerLogo, new MakerLogoWindow());
        steps(62);
        releaseKey();  // past frame 60: the first logo ends
        releaseKey();  // the second ends at any release
        step();
        auto* window = dynamic_cast<BenchmarkMainWindow*>(framework->layerTopScene(0));
        EXPECT_NE(window, nullptr);
        return window;
    }
    void releaseKey() {
        const QZCommonLib::QZKeyEvent event = key(kSpace);
        layer(0).keyReleased(&event);
    }
    // A click, then the frames of its flash, after which the button acts.
    void press(int x, int y) {
        click(x, y);
        steps(20);
    }
    // The main window resumed as after a run: the option window opened over
    // it and closed with OK.
    void resumeAfterARun(float score, int grade) {
        benchmarkScore = score;
        benchmarkGrade = grade;
        press(kOptionX, kButtonY);
        EXPECT_NE(dynamic_cast<OptionWindow*>(framework->layerTopScene(0)), nullptr);
        press(kOkX, kOkY);
        step();
    }
    // Pixels of text (bright) in the score's area.
    int scorePixels() {
        const std::vector<D3DCOLOR> image = pixels();
        int bright = 0;
        for (LONG y = kScoreArea.top; y < kScoreArea.bottom; ++y)
            for (LONG x = kScoreArea.left; x < kScoreArea.right; ++x)
                if ((at(image, x, y) & 0xFF) > 0xC0) ++bright;
        return bright;
    }

    std::unique_ptr<Preference> preference;
};

}  // namespace

TEST_F(MainWindowTest, TheFirstResumeShowsOnlyTheExplanationBeforeAnyRun) {
    BenchmarkMainWindow* window = start();
    ASSERT_NE(window, nullptr);
    const BenchmarkResultTexts shown = window->shownTexts();
    EXPECT_EQ(shown.score, "");
    EXPECT_EQ(shown.rating, "");
    EXPECT_EQ(shown.explanation.rfind("Press START to run the benchmark", 0), 0u) << shown.explanation;
    EXPECT_EQ(scorePixels(), 0);
}

TEST_F(MainWindowTest, EveryResumeShowsTheLastRunsScoreRatingAndExplanation) {
    BenchmarkMainWindow* window = start();
    ASSERT_NE(window, nullptr);
    resumeAfterARun(42.5f, 1);
    BenchmarkResultTexts shown = window->shownTexts();
    EXPECT_EQ(shown.score, "42.500");
    EXPECT_EQ(shown.rating, "EXCELLENT");
    EXPECT_EQ(shown.explanation.rfind("40 frames per second or more.", 0), 0u) << shown.explanation;
    EXPECT_GT(scorePixels(), 100);  // drawn in white over the panel

    resumeAfterARun(29.9999f, 3);
    shown = window->shownTexts();
    EXPECT_EQ(shown.score, "30.000");
    EXPECT_EQ(shown.rating, "GOOD");
}

TEST_F(MainWindowTest, AConfirmedQuitClosesTheWindowAndADeclinedOneDoesNot) {
    BenchmarkMainWindow* window = start();
    ASSERT_NE(window, nullptr);
    const HWND handle = framework->getWindow();
    const auto pump = [] {
        MSG msg;
        for (int i = 0; i < 100 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (msg.message == WM_QUIT) return true;
            DispatchMessageA(&msg);
        }
        return false;
    };
    window->notify(OkCancelVariousConfirmNotifyParam{false});
    EXPECT_FALSE(pump());
    EXPECT_TRUE(IsWindow(handle));

    window->notify(OkCancelVariousConfirmNotifyParam{true});
    EXPECT_TRUE(pump());
    EXPECT_FALSE(IsWindow(handle));
}
