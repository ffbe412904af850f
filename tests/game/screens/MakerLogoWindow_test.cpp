// The maker-logo sequence on the offscreen framework with the sample layouts,
// stepped at a fixed 60 frames per second: the first logo's frame-60 rule, the
// second logo's start frame, held keys and presses, the second logo ending at
// any release, and logos whose layouts are missing.
#include "tests/support/WindowSceneFixture.h"

#include "game/screens/BenchmarkMainWindow.h"
#include "game/screens/LogoKTL.h"
#include "game/screens/LogoPelmor.h"
#include "game/screens/MakerLogoWindow.h"
#include "game/screens/WindowFlow.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <vector>

namespace {

// A pixel of the second logo's rule and its colour at full alpha.
constexpr int kPelmorX = 500, kPelmorY = 471;
constexpr D3DCOLOR kPelmorTeal = 0x2AA7A0;
constexpr std::uint32_t kEscape = 27;

struct PelmorSpy : QZCommonLib::ITemplateObserver<LogoPelmorNotifyParam> {
    void notify(const LogoPelmorNotifyParam& record) override { ends.push_back(record.value); }
    std::vector<bool> ends;
};

class MakerLogos : public WindowSceneFixture {
protected:
    void SetUp() override {
        WindowSceneFixture::SetUp();
        mountLayouts();
    }

    // The maker-logo window opened as the start-up opens it, and its first
    // frame, which opens the first logo at its frame 0.
    void start() {
        openWindow(Window::makerLogo, new MakerLogoWindow());
        step();
        ASSERT_NE(ktl(), nullptr);
    }
    LogoKTL* ktl() { return dynamic_cast<LogoKTL*>(framework->layerTopScene(0)); }
    LogoPelmor* pelmor() { return dynamic_cast<LogoPelmor*>(framework->layerTopScene(0)); }
    void releaseKey() {
        const QZCommonLib::QZKeyEvent event = key(kEscape);
        layer(0).keyReleased(&event);
    }
};

}  // namespace

TEST_F(MakerLogos, FirstLogoIgnoresAReleaseUpToFrame60AndThenEndsIntoTheSecondAtFrame60) {
    start();
    steps(60);  // the first animation at frame 60
    releaseKey();
    click(512, 384);
    step();
    ASSERT_NE(ktl(), nullptr) << "a release at frame 60 ends nothing";

    releaseKey();  // frame 61
    ASSERT_NE(pelmor(), nullptr);
    EXPECT_EQ(pelmor()->getStartFrame(), 60);
    step();  // the first logo is deleted; the second shows its frame 60, opaque
    EXPECT_EQ(at(pixels(), kPelmorX, kPelmorY), kPelmorTeal);
}

TEST_F(MakerLogos, HoldingPressingAndMovingDoNotEndALogo) {
    start();
    steps(100);
    const QZCommonLib::QZKeyEvent down = key(kEscape);
    const QZCommonLib::QZMouseEvent press = mouse(1, 1, 512, 384), wheel = mouse(1, 8, 512, 384),
                                    move = mouse(5, 0, 600, 400);
    for (int i = 0; i < 5; ++i) {
        layer(0).keyPressed(&down);
        layer(0).mousePressed(&press);
        layer(0).mousePressed(&wheel);
        layer(0).mouseMoved(&move, true);
        step();
    }
    EXPECT_NE(ktl(), nullptr);
}

TEST_F(MakerLogos, FirstLogoEndingByItselfStartsTheSecondAtItsFirstFrame) {
    start();
    steps(118);
    ASSERT_NE(ktl(), nullptr);
    step();  // frame 119, the last of 120
    ASSERT_NE(pelmor(), nullptr);
    EXPECT_EQ(pelmor()->getStartFrame(), 0);
    step();  // the second logo's first frame: faint
    const D3DCOLOR faint = at(pixels(), kPelmorX, kPelmorY);
    EXPECT_GT((faint >> 8) & 0xFF, 0x02u);
    EXPECT_LT((faint >> 8) & 0xFF, 0x20u);  // a few thirtieths of 0xA7: the fade-in has begun
}

TEST_F(MakerLogos, SecondLogoEndsAtAnyReleaseAndOnceByItsAnimation) {
    start();
    steps(61);
    releaseKey();
    ASSERT_NE(pelmor(), nullptr);
    PelmorSpy byUser;
    pelmor()->attach(&byUser);
    click(512, 384);  // over the logo, which takes no press: the release ends it
    EXPECT_EQ(byUser.ends, std::vector<bool>{true});
    step();
    EXPECT_EQ(pelmor(), nullptr);
    EXPECT_NE(dynamic_cast<BenchmarkMainWindow*>(framework->layerTopScene(0)), nullptr);

    // Left alone, a second logo ends with its animation, and reports once.
    auto* logo = new LogoPelmor(0);
    PelmorSpy byAnimation;
    logo->attach(&byAnimation);
    openWindow(Window::logoPelmor, logo);
    steps(178);
    EXPECT_TRUE(byAnimation.ends.empty());
    step();  // frame 179, the last of 180
    releaseKey();
    EXPECT_EQ(byAnimation.ends, std::vector<bool>{false});
}

TEST_F(MakerLogos, LogosWithoutTheirLayoutsEndAtOnceAfterTheBoxes) {
    QZCommonLib::PackFileSystem::instance().unmountAll();
    start();
    const auto boxes = platform::recordedMessageBoxes();
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ(boxes.back().caption, "MakerLogo\\KTL_Logo.map");
    EXPECT_EQ(boxes.back().text, "ＭＡＰファイル読み込みに失敗しました。");
    releaseKey();  // no animation to read a frame from: ignored
    ASSERT_NE(ktl(), nullptr);

    // The first logo ends at its first update; the second opens without its
    // layout and ends at its own first update, in the same layer update, and
    // the main window opens after it.
    step();
    const auto later = platform::recordedMessageBoxes();
    ASSERT_GT(later.size(), 2 * boxes.size());
    EXPECT_EQ(later[2 * boxes.size() - 1].caption, "MakerLogo\\PELMOR_Logo.map");
    step();
    EXPECT_NE(dynamic_cast<BenchmarkMainWindow*>(framework->layerTopScene(0)), nullptr);
}
