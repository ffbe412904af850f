// The benchmark main window on the offscreen framework over the sample data,
// reached as the program reaches it, through the two maker logos: the result
// texts of its first resume and after runs, drawn and as texts, the option
// window opened and closed by its buttons, and both answers to quitting.
#include "tests/support/WindowSceneFixture.h"

#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/BenchmarkScore.h"
#include "game/screens/BenchmarkMainWindow.h"
#include "game/screens/CVariousConfirmWindow.h"
#include "game/screens/MakerLogoWindow.h"
#include "game/screens/OptionWindow.h"
#include "game/screens/WindowFlow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr std::uint32_t kSpace = 0x20;
// The buttons' centres and the score's text area.
constexpr int kButtonY = 616 + 26, kOptionX = 92 + 2 * 230 + 100, kQuitX = 92 + 3 * 230 + 100;
constexpr int kNoX = 336 + 80, kYesX = 528 + 80, kAnswerY = 458 + 22;  // of the quit confirmation
constexpr std::uint32_t kEscape = 27;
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

    // The quit confirmation on top, when it is.
    CVariousConfirmWindow* confirmation() {
        auto* window = dynamic_cast<CVariousConfirmWindow*>(framework->layerTopScene(0));
        return window != nullptr && window->getKind() == 0 ? window : nullptr;
    }
    // Whether the run loop would now end: WM_QUIT came in the first 100
    // messages, the others dispatched.
    static bool quitPosted() {
        MSG msg;
        for (int i = 0; i < 100 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            if (msg.message == WM_QUIT) return true;
            DispatchMessageA(&msg);
        }
        return false;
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
    window->notify(OkCancelVariousConfirmNotifyParam{false});
    EXPECT_FALSE(quitPosted());
    EXPECT_TRUE(IsWindow(handle));

    window->notify(OkCancelVariousConfirmNotifyParam{true});
    EXPECT_TRUE(quitPosted());
    EXPECT_FALSE(IsWindow(handle));
}

TEST_F(MainWindowTest, QuitAsksOverTheVeiledWindowAndNoKeepsTheWindowWorking) {
    BenchmarkMainWindow* window = start();
    ASSERT_NE(window, nullptr);
    const std::vector<D3DCOLOR> before = pixels();
    press(kQuitX, kButtonY);
    ASSERT_NE(confirmation(), nullptr);
    const std::vector<D3DCOLOR> asked = pixels();
    // The main window, title and background picture, still drawn at half
    // brightness around the confirmation's panel; its gold YES button.
    for (const auto& [x, y] : {std::pair{512, 150}, std::pair{60, 700}, std::pair{900, 300}}) {
        const D3DCOLOR was = at(before, x, y), now = at(asked, x, y);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>(now >> shift & 0xFF), static_cast<int>(was >> shift & 0xFF) * 127 / 255, 2)
                << x << "," << y;
    }
    EXPECT_GT(at(asked, kYesX - 72, kAnswerY - 14) >> 16 & 0xFF, 0xC0u);
    EXPECT_NE(at(before, kYesX - 72, kAnswerY - 14), at(asked, kYesX - 72, kAnswerY - 14));

    press(kQuitX, kButtonY);  // the main window below takes no click now
    press(kNoX, kAnswerY);
    step();
    EXPECT_EQ(framework->layerTopScene(0), window);
    EXPECT_FALSE(quitPosted());
    EXPECT_EQ(pixels(), before) << "the main window as it was";

    press(kOptionX, kButtonY);  // its buttons act again
    EXPECT_NE(dynamic_cast<OptionWindow*>(framework->layerTopScene(0)), nullptr);
}

TEST_F(MainWindowTest, QuitAndEscapeTogetherAskOnce) {
    BenchmarkMainWindow* window = start();
    ASSERT_NE(window, nullptr);
    click(kQuitX, kButtonY);
    steps(2);
    const QZCommonLib::QZKeyEvent escape = key(kEscape);
    layer(0).keyReleased(&escape);  // asks before QUIT's flash has ended
    steps(20);
    ASSERT_NE(confirmation(), nullptr);
    press(kNoX, kAnswerY);
    step();
    EXPECT_EQ(framework->layerTopScene(0), window);

    layer(0).keyReleased(&escape);  // and asks again once answered
    step();
    EXPECT_NE(confirmation(), nullptr);
}

TEST_F(MainWindowTest, EscapeAsksAndYesSendsTheCloseCommand) {
    BenchmarkMainWindow* window = start();
    ASSERT_NE(window, nullptr);
    const QZCommonLib::QZKeyEvent escape = key(kEscape);
    layer(0).keyPressed(&escape);
    EXPECT_EQ(confirmation(), nullptr) << "only the release asks";
    layer(0).keyReleased(&escape);
    step();
    ASSERT_NE(confirmation(), nullptr);
    layer(0).keyReleased(&escape);  // the confirmation takes no keys
    step();
    ASSERT_NE(confirmation(), nullptr);

    const HWND handle = framework->getWindow();
    press(kYesX, kAnswerY);
    EXPECT_TRUE(quitPosted());
    EXPECT_FALSE(IsWindow(handle));
}
