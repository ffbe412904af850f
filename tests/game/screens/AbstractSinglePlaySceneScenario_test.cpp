// The battle scene turns its fired events into scenario scenes: a scripted
// event beside it on its own screen, a card cut-in as a screen of its own;
// each at the session's event home position, holding the logic while it
// plays, and reporting its end to the battle scene.
#include "tests/support/CardDoubles.h"
#include "tests/support/HandBuiltSession.h"
#include "tests/support/WindowSceneFixture.h"

#include "commonlib/framework/IFrameEventListener.h"
#include "game/app/NullScene.h"
#include "game/battle/BenchmarkScore.h"
#include "game/battle/EventSceneData.h"
#include "game/battle/ScenarioScene.h"
#include "game/screens/AbstractSinglePlayScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct MainWindowProbe : NullScene, QZCommonLib::NullFrameEventListener {
    void enter() override {}
    void resume() override { ++resumed; }
    int resumed = 0;
};

class EventSession : public HandBuiltSession {
public:
    using GameSession::holdCount;
    using GameSession::homePosition;
};

// What the battle scene passed on to its unit window's panels.
std::vector<std::string> reports;

class ReportingBattleScene : public AbstractSinglePlayScene {
protected:
    void reportOwnCardUsed(int32_t deckIndex, int32_t code) override {
        reports.push_back("own " + std::to_string(deckIndex) + " " + std::to_string(code));
    }
    void reportEnemyCardRevealed(int32_t deckIndex, int32_t code) override {
        reports.push_back("enemy " + std::to_string(deckIndex) + " " + std::to_string(code));
    }
};

EventSceneCommand endAt(float time) {
    EventSceneCommand end;
    end.kind = kEndCommand;
    end.time = time;
    return end;
}

class ScenarioScenes : public WindowSceneFixture {
protected:
    void SetUp() override {
        WindowSceneFixture::SetUp();
        reports.clear();
        session.state.store(GameSession::kRunning);
        session.homePosition = {100.0f, 5.0f, -40.0f};
        card.block().effectTime = 10.0f;
        user.setDeckIndex(1);
        session.selectedUnit.store(&user);
        session.events.emplace_back(EventTrigger{1, 2.0f}, 0, 1, std::vector<EventSceneCommand>{endAt(0.5f)});
        session.events.emplace_back(EventTrigger{}, 3001, 0, std::vector<EventSceneCommand>{endAt(0.25f)});
        framework->layerPushScene(0, mainWindow);
        battle->bindSession(&session);
        framework->layerPushScene(0, battle);
    }

    ScenarioScene* played() { return dynamic_cast<ScenarioScene*>(framework->layerTopScene(0)); }

    EventSession session;
    FakeDeckCard card{3001};
    CardUnit& user = session.addUnit(1);
    MainWindowProbe* mainWindow = new MainWindowProbe;
    ReportingBattleScene* battle = new ReportingBattleScene;
};

}  // namespace

TEST_F(ScenarioScenes, AScriptedEventPlaysBesideTheBattleAtTheHomePositionAndItsEndEndsTheBattleScreen) {
    battle->postEvent({2, &card, &user, nullptr, 0, 1});
    ASSERT_TRUE(battle->processEventQueue());
    ScenarioScene* scene = played();
    ASSERT_NE(scene, nullptr);
    const D3DXVECTOR3 origin = scene->toWorld(0, 0, 0);
    EXPECT_FLOAT_EQ(origin.x, 100.0f);
    EXPECT_FLOAT_EQ(origin.z, -40.0f);
    EXPECT_EQ(session.holdCount, 1);
    step(0.25f);
    EXPECT_EQ(played(), scene) << "on the battle's screen, both updated";
    benchmarkFrameCount = 100;
    benchmarkElapsedSeconds = 4.0f;
    step(0.25f);  // END: the score, the benchmark stopped, the pop asked for
    EXPECT_FLOAT_EQ(benchmarkScore, 25.0f);
    EXPECT_EQ(session.getState(), GameSession::kStopped);
    EXPECT_EQ(reports, (std::vector<std::string>{"own 1 0"}));
    step();  // the pop: the battle screen with its scenario scene
    EXPECT_EQ(framework->layerTopScene(0), mainWindow);
    EXPECT_EQ(mainWindow->resumed, 1);
    EXPECT_EQ(session.holdCount, 0);
}

// END does the same in every scene: a cut-in's END also stops the benchmark,
// so the battle screen goes after the cut-in's screen.
TEST_F(ScenarioScenes, ACardCutInCoversTheBattleAndItsEndAlsoEndsTheRun) {
    battle->postEvent({0, &card, &user, nullptr, 1, 0});
    ASSERT_TRUE(battle->processEventQueue());
    ScenarioScene* scene = played();
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->toWorld(0, 0, 0).y, 5.0f);
    step(0.25f);  // END of the cut-in's script
    EXPECT_EQ(reports, (std::vector<std::string>{"own 1 3"}));  // item slot 2
    EXPECT_EQ(session.getState(), GameSession::kStopped);
    step();  // the cut-in's screen goes
    EXPECT_EQ(framework->layerTopScene(0), battle);
    EXPECT_EQ(session.holdCount, 0);
    steps(2);  // the battle hears of the benchmark's end and its screen goes
    EXPECT_EQ(framework->layerTopScene(0), mainWindow);
}
