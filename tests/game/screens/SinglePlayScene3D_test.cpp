// The 3D battle screen without a window: the benchmark counters of its draws
// and updates at a fixed frame time, the unit camera's 15-second round of
// the followed unit's group, the end of drawing after the benchmark's END,
// the HUD quit, and the shadow-map choice. The field is recorded, not drawn.
#include "tests/support/HandBuiltSession.h"
#include "tests/support/TempDir.h"

#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/BenchmarkScore.h"
#include "game/screens/CNumberPanel.h"
#include "game/screens/SinglePlayScene3D.h"

#include <gtest/gtest.h>
#include <messagebox.h>

#include <memory>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60;

// Records the renders in place of drawing them; a component of the test's
// stands for the HUD's quit button.
class RecordingBattleScene : public SinglePlayScene3D {
public:
    using SinglePlayScene3D::setUpBattle;

    void renderField(int32_t shadowMode) override { renders.push_back(shadowMode); }
    HudAction hudActionOf(const QZCommonLib::QZComponent* source) override {
        return source != nullptr && source == quitButton ? HudAction::quitButton : HudAction::none;
    }
    void addFrameCounter() { frameCountPanel_ = new CNumberPanel(0, 0, 5, 1, 0, false, 0); }

    std::vector<int32_t> renders;
    const QZCommonLib::QZComponent* quitButton = nullptr;
};

class Headless3DBattle : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMainThread();
        platform::installMessageBoxRecorder();  // the HUD's files are missing here
        benchmarkFrameCount = 0;
        benchmarkElapsedSeconds = 0;
        session.playerSide = 1;
        session.state = GameSession::kRunning;
        scene->bindSession(&session);
    }
    void TearDown() override {
        scene.reset();
        platform::uninstallMessageBoxRecorder();
    }

    // A unit of group 1 (the player's side) at that deck index.
    CardUnit& unitAt(int32_t deckIndex) {
        CardUnit& unit = session.addUnit(1);
        unit.setGroup(1);
        unit.setDeckIndex(deckIndex);
        return unit;
    }
    ICommandUnit* followed() { return scene->getUnitCamera().getUnit(); }
    // The first update, which only arms the camera switch, then count more.
    void updates(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) scene->update(dt);
    }

    HandBuiltSession session;
    std::unique_ptr<RecordingBattleScene> scene = std::make_unique<RecordingBattleScene>();
};

}  // namespace

TEST_F(Headless3DBattle, TheFirstUpdateAddsNoSecondsAndMovesNoCameraWhileTheFirstFrameCounts) {
    CardUnit& first = unitAt(0);
    unitAt(1);
    scene->getUnitCamera().setUnit(&first);
    scene->draw();  // drawn once before the first update, as the start button pushes the screen
    EXPECT_EQ(benchmarkFrameCount, 1);
    EXPECT_EQ(scene->renders.size(), 1u);
    // The set-up time: long enough to switch the camera, were it counted.
    scene->update(20.0f);
    EXPECT_EQ(benchmarkElapsedSeconds, 0.0f);
    EXPECT_EQ(followed(), &first);
    scene->update(0.25f);
    scene->draw();
    EXPECT_EQ(benchmarkElapsedSeconds, 0.25f);
    EXPECT_EQ(benchmarkFrameCount, 2);
}

TEST_F(Headless3DBattle, TheCameraMovesToTheNextUnitOfItsGroupWhenTheTimerPassesFifteenSeconds) {
    CardUnit& first = unitAt(0);
    CardUnit& second = unitAt(1);
    CardUnit& third = unitAt(2);
    scene->getUnitCamera().setUnit(&first);
    // Armed at 0.001, 1/60 s a frame: 0.001 + 900 / 60 is the first sum above 15.
    updates(1 + 899);
    EXPECT_EQ(followed(), &first);
    updates(1);
    EXPECT_EQ(followed(), &second);
    EXPECT_NEAR(benchmarkElapsedSeconds, 15.0f, 1e-3f);
    updates(900);
    EXPECT_EQ(followed(), &third);
}

TEST_F(Headless3DBattle, TheSwitchKeepsTheTimeBeyondFifteenSeconds) {
    CardUnit& first = unitAt(0);
    CardUnit& second = unitAt(1);
    CardUnit& third = unitAt(2);
    scene->getUnitCamera().setUnit(&first);
    // 6.001, 12.001, 18.001: the switch, 3.001 kept; then 9.001, 15.001.
    updates(1 + 3, 6.0f);
    EXPECT_EQ(followed(), &second);
    updates(2, 6.0f);
    EXPECT_EQ(followed(), &third);
}

TEST_F(Headless3DBattle, DeckIndexThreeIsFollowedByZeroAndWithoutANextUnitTheCameraStays) {
    const struct {
        const char* what;
        std::vector<int32_t> decks;  // of the group's units
        int32_t from, to;            // deck indexes followed
    } cases[] = {
        {"3 wraps to 0", {0, 1, 2, 3}, 3, 0},
        {"1 to 2", {0, 1, 2, 3}, 1, 2},
        {"no unit of index 2", {0, 1, 3}, 1, 1},
        {"a lone unit", {0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HandBuiltSession battle;
        RecordingBattleScene screen;
        screen.bindSession(&battle);
        std::vector<CardUnit*> units;
        for (int32_t deck : c.decks) {
            CardUnit& unit = battle.addUnit(1);
            unit.setGroup(1);
            unit.setDeckIndex(deck);
            units.push_back(&unit);
        }
        const auto at = [&](int32_t deck) { return battle.findUnit(1, deck); };
        screen.getUnitCamera().setUnit(at(c.from));
        screen.update(kFrame);
        screen.update(15.5f);
        EXPECT_EQ(screen.getUnitCamera().getUnit(), at(c.to));
    }
}

TEST_F(Headless3DBattle, AfterTheBenchmarksEndFramesStillCountButNothingIsRenderedOrPlayed) {
    scene->draw();
    session.changeState(4, false, 0);
    ASSERT_EQ(session.getRequestedState(), 4);
    FiredEventRecord record{};
    record.kind = 2;
    record.eventNumber = 1;
    scene->postEvent(record);
    for (int i = 0; i < 3; ++i) scene->draw();
    EXPECT_EQ(benchmarkFrameCount, 4);
    EXPECT_EQ(scene->renders.size(), 1u);
    EXPECT_FALSE(scene->isQueueEmpty()) << "the queued event waits, unplayed";
}

TEST_F(Headless3DBattle, WhileTheLogicIsAskedToStopADrawCountsNothing) {
    session.requestStop();
    scene->draw();
    EXPECT_EQ(benchmarkFrameCount, 0);
    EXPECT_TRUE(scene->renders.empty());
}

TEST_F(Headless3DBattle, TheCounterShowsTheFramesBeforeThisOneCappedAtFiveDigits) {
    scene->addFrameCounter();
    const struct {
        int before, shown;
    } cases[] = {{0, 0}, {41, 41}, {99999, 99999}, {123456, 99999}};
    for (const auto& c : cases) {
        benchmarkFrameCount = c.before;
        scene->draw();
        EXPECT_EQ(scene->getFrameCountPanel()->shownWhole(), c.shown) << c.before;
        EXPECT_EQ(benchmarkFrameCount, c.before + 1);
    }
}

TEST_F(Headless3DBattle, TheHudQuitStopsTheBenchmarkWithStateTwoAndNoScore) {
    TempDir dir;
    Preference preference(dir.path().string());
    Application::setPreference(&preference);
    CardUnit& first = unitAt(0);
    session.selectedUnit.store(&first);
    first.cameraInfo.returnMode = 6;
    benchmarkScore = 12.5f;
    benchmarkGrade = 4;
    QZCommonLib::QZComponent button;
    scene->quitButton = &button;

    QZCommonLib::QZActionEvent other;
    scene->actionPerformed(other);
    EXPECT_EQ(session.getState(), GameSession::kRunning);

    QZCommonLib::QZActionEvent quit;
    quit.source = &button;
    scene->actionPerformed(quit);
    EXPECT_EQ(session.getState(), GameSession::kStopped);
    EXPECT_EQ(preference.getBeginCameraMode(), 6);
    EXPECT_TRUE(scene->isFinished()) << "without a framework the scene ends itself";
    EXPECT_EQ(benchmarkScore, 12.5f);
    EXPECT_EQ(benchmarkGrade, 4);
    scene.reset();
    Application::setPreference(nullptr);
}

TEST_F(Headless3DBattle, TheShadowMapOptionSetsTheShadowModeAndIsWrittenBack) {
    for (const bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        TempDir dir;
        Preference preference(dir.path().string());
        preference.setShadowMapEnable(enabled);
        Application::setPreference(&preference);
        auto screen = std::make_unique<RecordingBattleScene>();
        screen->setUpBattle();
        screen->draw();
        EXPECT_EQ(screen->renders, std::vector<int32_t>{enabled ? 0 : 2});
        preference.setShadowMapEnable(!enabled);
        screen.reset();
        EXPECT_EQ(preference.isShadowMapEnable(), enabled);
        Application::setPreference(nullptr);
    }
}
