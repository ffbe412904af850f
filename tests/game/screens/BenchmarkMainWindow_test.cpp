// The benchmark main window on the offscreen framework over the sample data,
// reached as the program reaches it, through the two maker logos: the result
// texts of its first resume and after runs, drawn and as texts, the option
// window opened and closed by its buttons, and both answers to quitting.
#include "tests/support/WindowSceneFixture.h"

#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/BenchmarkScore.h"
#include "game/battle/BenchmarkSettings.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardTable.h"
#include "game/units/UnitTable.h"
#include "game/screens/BenchmarkMainWindow.h"
#include "game/screens/CVariousConfirmWindow.h"
#include "game/screens/MakerLogoWindow.h"
#include "game/screens/OptionWindow.h"
#include "game/screens/WindowFlow.h"

#include <cp932.h>
#include <gtest/gtest.h>
#include <messagebox.h>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr std::uint32_t kSpace = 0x20;
// The buttons' centres and the score's text area.
constexpr int kButtonY = 616 + 26, kStartX = 92 + 100, kOptionX = 92 + 2 * 230 + 100, kQuitX = 92 + 3 * 230 + 100;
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

// The window over the benchmark's data set without its battlefield, with
// the tables the start-up reads; a test may replace files of the set.
class MainWindowStart : public MainWindowTest {
protected:
    void TearDown() override {
        releaseBenchmarkSettings();
        releaseCardDB();
        clearVantorSpecs();
        MainWindowTest::TearDown();
    }
    void addResources(resgen::ResourceOutput& output) override {
        const resgen::GeneratorContext context{CORVANTIS_SAMPLE_DATA};
        for (auto generate : {resgen::generateBenchmarkData, resgen::generateCardTables, resgen::generateUnitTable})
            generate(context, output);
        for (const auto& [name, text] : replaced) output.packed(2, name, text);
    }
    // The set with the replacements, its tables read as the start-up does.
    void mountDataSet() {
        mountLayouts();
        releaseCardDB();
        clearVantorSpecs();
        loadVantorSpecs(kVantorSpecFile);
        loadCardDB();
    }

    std::map<std::string, std::string> replaced;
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

TEST_F(MainWindowStart, ADataSetThatCannotBeSetUpIsShownWithItsFileAndTheWindowStaysWithoutASession) {
    BenchmarkMainWindow* window = start();
    ASSERT_NE(window, nullptr);
    const struct {
        const char* what;
        std::string file, text;  // a replaced file of the set
        std::string shown;       // the box's text (UTF-8)
    } cases[] = {
        {"a drop point without its comma", "Resource\\Benchmark\\DropPoint1.csv",
         "FEDERAL\n0,0,300,0,1\n1,0 300,0,1\n", "Resource\\Benchmark\\DropPoint1.csv: カンマが無い"},
        {"a deck of three lines", "Resource\\Benchmark\\CardDeckVesk1.csv", "4001\n4002\n4003\n",
         "Resource\\Benchmark\\CardDeckVesk1.csv: " + platform::cp932ToUtf8(CardDeck::shortDeckMessage())},
        {"no battlefield", "", "", "Resource\\Benchmark\\MapData1.map: the battlefield cannot be opened"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        replaced.clear();
        if (!c.file.empty()) replaced[c.file] = c.text;
        mountDataSet();
        platform::installMessageBoxRecorder();
        press(kStartX, kButtonY);
        const std::vector<platform::RecordedMessageBox> boxes = platform::recordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.shown);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(framework->layerTopScene(0), window);
        EXPECT_EQ(window->getSession(), nullptr);
    }
}

TEST_F(MainWindowStart, BattleMode0SaysItsScreenIsNotBuiltAndStartsNothing) {
    BenchmarkMainWindow* window = start();
    ASSERT_NE(window, nullptr);
    mountDataSet();
    preference->setLowCapabilityDevice(true);  // reads BattleMode 0
    platform::installMessageBoxRecorder();
    press(kStartX, kButtonY);
    const std::vector<platform::RecordedMessageBox> boxes = platform::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("not built yet"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(framework->layerTopScene(0), window);
    EXPECT_EQ(window->getSession(), nullptr);
}
