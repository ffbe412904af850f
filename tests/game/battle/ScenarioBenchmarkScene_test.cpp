// The quit overlay and its layout scene base on the offscreen framework over
// the sample layouts: the shipped benchmark overlay's counter place, button
// and click flash; its quit through a real click, told once and popping one
// screen however often it is pressed; a layout that cannot be read.
#include "tests/support/WindowSceneFixture.h"

#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CMapBuffer.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "game/app/NullScene.h"
#include "game/battle/ScenarioBenchmarkScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr const char* kOverlay = "BenchmarkBattle/benchmark_battle.map";
// The centre of the shipped quit button (88 x 26 at 920, 730).
constexpr int kQuitX = 920 + 44, kQuitY = 730 + 13;

struct QuitSpy : QZCommonLib::ITemplateObserver<ScenarioSceneBenchmarkNotifyParam> {
    void notify(const ScenarioSceneBenchmarkNotifyParam& record) override { quits.push_back(record.quit); }
    std::vector<bool> quits;
};

// The layout's buffer, for looking at the shipped animations.
struct OpenOverlay : ScenarioBenchmarkScene {
    OpenOverlay() : ScenarioBenchmarkScene(kOverlay) {}
    using ScenarioBenchmarkScene::getMapBuffer;
};

// Stands for the main window, and for the battle scene under the overlay.
struct StandIn : NullScene {
    void enter() override {}
};

class QuitOverlay : public WindowSceneFixture {
protected:
    void SetUp() override {
        WindowSceneFixture::SetUp();
        mountLayouts();
    }

    // The main window's screen, then the battle's screen with the overlay
    // above the battle stand-in; the overlay once drawn.
    ScenarioBenchmarkScene* openBattle() {
        mainWindow = new StandIn();
        framework->layerPushScene(0, mainWindow);
        framework->layerPushScene(0, new StandIn());
        auto* overlay = new ScenarioBenchmarkScene(kOverlay);
        overlay->attach(&spy);
        framework->layerAddScene(0, overlay, 0);
        step();
        return overlay;
    }

    StandIn* mainWindow = nullptr;  // owned by the layer
    QuitSpy spy;
};

}  // namespace

TEST_F(QuitOverlay, TheShippedLayoutPlacesTheCounterAndHoldsTheQuitButtonWithItsFlash) {
    OpenOverlay overlay;
    EXPECT_TRUE(platform::recordedMessageBoxes().empty());
    QZCommonLib::CMapRender::Group* counter = overlay.findLayoutElement("nb@00");
    ASSERT_NE(counter, nullptr);
    ASSERT_FALSE(counter->empty());
    const QZCommonLib::CGuiParts* place = counter->front()->part();
    EXPECT_EQ(place->x, 80);
    EXPECT_EQ(place->y, 15);
    EXPECT_FALSE(place->visible);  // a place only: the battle screen draws the digits

    QZCommonLib::CMapRender::Group* quit = overlay.findLayoutElement("b@quit");
    ASSERT_NE(quit, nullptr);
    ASSERT_FALSE(quit->empty());
    EXPECT_EQ(quit->front()->part()->getElementName(), "c@00");

    const auto& animations = overlay.getMapBuffer()->animations();
    const auto flash = std::find_if(animations.begin(), animations.end(),
                                    [](const auto& animation) { return animation->getName() == "c@00"; });
    ASSERT_NE(flash, animations.end());
    EXPECT_FALSE((*flash)->isLoop());
    EXPECT_GE((*flash)->getFrameCount(), 2);
    EXPECT_EQ(overlay.findLayoutElement("nb@01"), nullptr);
}

TEST_F(QuitOverlay, QuitTellsTheObserversOnceAndPopsTheBattleScreenOnly) {
    ScenarioBenchmarkScene* overlay = openBattle();
    EXPECT_EQ(framework->layerTopScene(0), overlay);
    // Two clicks in one frame: the flash of the first is still running, so
    // the second plays none.
    click(kQuitX, kQuitY);
    click(kQuitX, kQuitY);
    steps(20);
    EXPECT_EQ(spy.quits, std::vector<bool>{true});
    EXPECT_EQ(framework->layerTopScene(0), mainWindow);
}

TEST_F(QuitOverlay, AClickBesideTheButtonAndOtherInputQuitNothing) {
    ScenarioBenchmarkScene* overlay = openBattle();
    click(kQuitX - 60, kQuitY);
    const QZCommonLib::QZKeyEvent escape = key(27);
    layer(0).keyReleased(&escape);
    steps(20);
    EXPECT_TRUE(spy.quits.empty());
    EXPECT_EQ(framework->layerTopScene(0), overlay);
}

TEST_F(QuitOverlay, TheButtonLightsUnderThePointer) {
    openBattle();
    const std::vector<D3DCOLOR> before = pixels();
    const QZCommonLib::QZMouseEvent move = mouse(0, 0, kQuitX, kQuitY);
    layer(0).mouseMoved(&move, false);
    step();
    const std::vector<D3DCOLOR> over = pixels();
    // The pointer-over image is a blue fill where the normal one is dark.
    EXPECT_NE(at(before, kQuitX - 30, kQuitY + 8), at(over, kQuitX - 30, kQuitY + 8));
    EXPECT_EQ(at(before, 500, 400), at(over, 500, 400));
}

TEST_F(QuitOverlay, ALayoutThatCannotBeReadIsReportedAndTheSceneShowsNothing) {
    ScenarioAnimScene scene("UnitEffect/none.map");
    const auto boxes = platform::recordedMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "UnitEffect/none.map");
    EXPECT_EQ(boxes.back().text, "ＭＡＰファイル読み込みに失敗しました。");
    EXPECT_EQ(scene.findLayoutElement("nb@00"), nullptr);
    scene.update(kFrame);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.f, 0);
    scene.draw();
    const std::vector<D3DCOLOR> image = pixels();
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](D3DCOLOR c) { return (c & 0xFFFFFF) == 0; }));
}
