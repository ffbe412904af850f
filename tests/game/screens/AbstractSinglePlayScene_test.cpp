// The battle scene base on the offscreen framework: the fired-event queue
// played one record a draw, the session's events acted on in the main
// thread's update, the ways the battle screen ends, the error window's codes,
// the menu textures of BattleMode 2 and the head-up panels' set-up.
#include "tests/support/HandBuiltSession.h"
#include "tests/support/HudFixture.h"
#include "tests/support/WindowSceneFixture.h"

#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/IFrameEventListener.h"
#include "commonlib/gui/TextConsole.h"
#include "commonlib/layout/ImageViewer.h"
#include "commonlib/render/RenderValues.h"
#include "game/app/Application.h"
#include "game/app/NullScene.h"
#include "game/app/Preference.h"
#include "game/screens/AbstractSinglePlayScene.h"
#include "game/screens/ErrorWindow.h"
#include "game/screens/WindowFlow.h"
#include "game/units/PlatoonInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A scene of a layer that counts what the layer does to it.
struct Probe : NullScene, QZCommonLib::NullFrameEventListener {
    explicit Probe(int* deleted = nullptr) : deleted(deleted) {}
    ~Probe() override {
        // The layer deletes the probe, so a test learns of it through this outside counter, which
        // has to outlive the probe. Probes given no counter go uncounted.
        if (deleted != nullptr) ++*deleted;
    }
    void enter() override {}
    void resume() override { ++resumed; }
    int* deleted;
    int resumed = 0;
};

// A window that tells its opener how it ended when the test says so.
template <class Record>
struct WindowProbe : Probe, QZCommonLib::ITemplateSubject<Record> {
    // Observers hear the answer before the window is marked finished. The battle scene therefore
    // opens its next window inside this call, while the layer removes this one in a later frame.
    void answer() {
        QZCommonLib::ITemplateSubject<Record>::notify(Record{true});
        setFinished(true);
    }
};

// The battle scene with recording steps: a probe scene for every fired event
// it is asked to play, window probes for the game end and result windows, and
// the thread each window step ran on. Its draw ends as the screens' do.
class RecordingBattleScene : public AbstractSinglePlayScene {
public:
    // Plain numbers copied out of the record and the event, so a test can still compare them when
    // the scene built for them is gone.
    struct Played {
        int32_t kind;
        int32_t sequence;
        int32_t source;
    };

    using AbstractSinglePlayScene::errorTexts_;
    using AbstractSinglePlayScene::hudTexture_;
    using AbstractSinglePlayScene::startLogicThread;
    using AbstractSinglePlayScene::stopLogicThread;

    // One call of processEventQueue per draw is what ties the queue to frames: a step of the
    // framework draws once and so takes at most one record.
    void draw() override {
        ++draws;
        processEventQueue();
    }

    std::vector<Played> played;
    std::vector<int32_t> gameEndFlags;
    std::vector<std::thread::id> windowThreads;
    WindowProbe<BattleResultNotifyParam>* gameEndWindow = nullptr;
    WindowProbe<GameResultNotifyParam>* gameResultWindow = nullptr;
    int draws = 0;

protected:
    // Reached when the record has found an event that may play; the length of `played` therefore
    // counts scenes, not posted records. The returned probe goes to the layer.
    QZCommonLib::AbstractScene* buildScenarioScene(const FiredEventRecord& record, EventSceneData& event) override {
        played.push_back({record.kind, event.getSequenceNumber(), event.getSourceNumber()});
        return new Probe;
    }
    // Attached before it is opened, so that the window's answer() reaches the battle scene. The
    // thread is noted here because opening a window changes a layer, which belongs to the main
    // thread.
    void openGameEndWindow(int32_t flag) override {
        gameEndFlags.push_back(flag);
        windowThreads.push_back(std::this_thread::get_id());
        gameEndWindow = new WindowProbe<BattleResultNotifyParam>;
        gameEndWindow->attach(this);
        openWindow(Window::gameEnd, gameEndWindow);
    }
    void openGameResultWindow() override {
        windowThreads.push_back(std::this_thread::get_id());
        gameResultWindow = new WindowProbe<GameResultNotifyParam>;
        gameResultWindow->attach(this);
        openWindow(Window::gameResult, gameResultWindow);
    }
};

// Counts what the battle scene tells its observers.
struct EndObserver : QZCommonLib::ITemplateObserver<SinglePlaySceneNotifyParam> {
    // A record whose value is false leaves the count alone, so `ended` counts real ends and shows
    // a doubled one as 2.
    void notify(const SinglePlaySceneNotifyParam& record) override { ended += record.value ? 1 : 0; }
    int ended = 0;
};

// The session is a notifier of several event types at once. Naming the event picks the base class
// meant, where a plain call of fire or listenerCount on the session could be ambiguous.
template <class Event>
QZCommonLib::QZAnyEventNotifire<Event>& notifier(GameSession& session) {
    return session;
}

template <class Event>
std::size_t listeners(GameSession& session) {
    return notifier<Event>(session).listenerCount();
}

constexpr int kCutInCard = 3001;

// The layers of the program (0, 1, 2) with the main window on layer 0, and a
// running session with the events of the benchmark script (sequence 1 and
// 2) and of one card's cut-in script; group 1's deck spends from a platoon
// of 10 points.
class BattleScene : public WindowSceneFixture {
protected:
    void SetUp() override {
        WindowSceneFixture::SetUp();
        addProgramLayers();
        mountLayouts();
        mainWindow = new Probe;
        // The main window lies under the battle screen, so it is what shows and resumes when that
        // screen is popped.
        framework->layerPushScene(0, mainWindow);

        // The two numbers are the event's source and its sequence. Scripted events have source 0
        // and are found by sequence 1 or 2; the cut-in has its card's number as source and
        // sequence 0.
        session.events.emplace_back(EventTrigger{}, 0, 1, std::vector<EventSceneCommand>{});
        session.events.emplace_back(EventTrigger{}, 0, 2, std::vector<EventSceneCommand>{});
        session.events.emplace_back(EventTrigger{}, kCutInCard, 0, std::vector<EventSceneCommand>{});
        // The pointer is kept while another unit is added below, so addUnit must not move the
        // units it already holds.
        user = &session.addUnit(0);
        user->setGroup(1);
        session.addUnit(1);
        PlatoonInfo& platoon = session.addPlatoon(1, &session, 0, 1, 1);
        platoon.setPoints(10);
        points = &platoon;
        // Links the cards' cost to the platoon: a cut-in used by a unit of group 1 takes its
        // card's 3 points from these 10 and leaves 7.
        session.addDeck(1).attach(&session, &platoon);
        session.state.store(GameSession::kRunning);
        card.block().mpCost = 3;
    }

    // A bound battle scene pushed as the main window pushes it.
    RecordingBattleScene& pushBattle() {
        scene = new RecordingBattleScene;
        // Bound before it is pushed, so the scene has its session from its first frame. The layer
        // owns the scene from the push on, and the returned reference dies with the battle screen.
        scene->bindSession(&session);
        framework->layerPushScene(0, scene);
        return *scene;
    }
    FiredEventRecord cutIn(FakeDeckCard* usedCard) { return {0, usedCard, user, nullptr, 7, 0}; }
    // Carries the same card and user as a cut-in, so a test can show that the kind, not a missing
    // card, keeps a scripted event free of cost.
    FiredEventRecord scripted(int32_t sequence) { return {2, &card, user, nullptr, 0, sequence}; }
    bool battleScreenGone() { return framework->layerTopScene(0) == mainWindow; }

    HandBuiltSession session;
    CardUnit* user = nullptr;
    PlatoonInfo* points = nullptr;
    FakeDeckCard card{kCutInCard};
    Probe* mainWindow = nullptr;
    RecordingBattleScene* scene = nullptr;
};

}  // namespace

// ---------------------------------------------------------------- the fired-event queue

TEST_F(BattleScene, TwoRecordsPostedInOneFramePlayOnTwoSuccessiveDrawsInPostingOrder) {
    // Sequence 2 is posted before 1, so playing in order of sequence number instead of posting
    // order would fail. The third step shows that a played record has left the queue.
    RecordingBattleScene& battle = pushBattle();
    battle.postEvent(scripted(2));
    battle.postEvent(scripted(1));
    EXPECT_FALSE(battle.isQueueEmpty());

    step();
    ASSERT_EQ(battle.played.size(), 1u);
    EXPECT_EQ(battle.played[0].sequence, 2);
    step();
    ASSERT_EQ(battle.played.size(), 2u);
    EXPECT_EQ(battle.played[1].sequence, 1);
    EXPECT_TRUE(battle.isQueueEmpty());
    step();
    EXPECT_EQ(battle.played.size(), 2u);
}

TEST_F(BattleScene, ACutInCoversTheBattleAndAScriptedEventRunsBesideIt) {
    RecordingBattleScene& battle = pushBattle();
    battle.postEvent(scripted(1));
    step();
    QZCommonLib::AbstractScene* beside = framework->layerTopScene(0);
    EXPECT_NE(beside, &battle) << "added to the battle's own screen";
    const int drawsBeside = battle.draws;
    step();
    EXPECT_EQ(battle.draws, drawsBeside + 1) << "the battle goes on drawing beside a scripted event";
    // Ends the scenario scene and gives the layer a frame to remove it, so that the cut-in below
    // starts over the battle scene alone.
    beside->setFinished(true);
    step();

    battle.postEvent(cutIn(&card));
    step();
    ASSERT_EQ(battle.played.size(), 2u);
    EXPECT_EQ(battle.played[1].kind, 0);
    EXPECT_EQ(battle.played[1].source, kCutInCard);
    QZCommonLib::AbstractScene* cutInScene = framework->layerTopScene(0);
    const int drawsCovered = battle.draws;
    step();
    EXPECT_EQ(battle.draws, drawsCovered) << "a cut-in is a screen of its own over the battle";
    cutInScene->setFinished(true);
    // The finished cut-in's screen has to go before the battle is drawn again, hence two frames.
    // How many draws follow is left open; what counts is that drawing has resumed.
    step();
    step();
    EXPECT_EQ(framework->layerTopScene(0), &battle);
    EXPECT_GT(battle.draws, drawsCovered);
}

TEST_F(BattleScene, OnlyACardCutInCommitsItsCardsCostWhetherOrNotAScenePlays) {
    FakeDeckCard permanent{kCutInCard};
    // A negative effect time suppresses the scene but not the cost: nothing is played, yet the
    // points still go from 10 to 7.
    permanent.block().effectTime = -1;
    permanent.block().mpCost = 3;
    FakeDeckCard unscripted{4002};
    unscripted.block().mpCost = 3;
    struct Case {
        const char* what;
        FiredEventRecord record;
        bool running;
        bool scenePlayed;
        float pointsAfter;
    };
    // With 10 points and a cost of 3, a cut-in with a user ends at 7 even if no scene plays.
    // Without a user there is no deck to charge. Sequence 0 also stands on the cut-in's own event,
    // and a scripted record numbered 0 must not find it.
    const Case cases[] = {
        {"a card cut-in", cutIn(&card), true, true, 7},
        {"a cut-in of a card with a negative effect time", cutIn(&permanent), true, false, 7},
        {"a cut-in without a script", cutIn(&unscripted), true, false, 7},
        {"a cut-in the session refuses", cutIn(&card), false, false, 7},
        {"a cut-in without its user", {0, &card, nullptr, nullptr, 7, 0}, true, true, 10},
        {"a scripted event", scripted(1), true, true, 10},
        {"a scripted event numbered 0", scripted(0), true, false, 10},
        {"a scripted event that does not exist", scripted(9), true, false, 10},
        {"an unknown kind", {5, &card, user, nullptr, 0, 1}, true, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The platoon and the session are shared by all cases, so points and state are set anew;
        // otherwise a second charged case would start from 7.
        points->setPoints(10);
        session.state.store(c.running ? GameSession::kRunning : GameSession::kIdle);
        session.resetRunFlags();  // clears the event hold of the case before
        RecordingBattleScene& battle = pushBattle();
        battle.postEvent(c.record);
        step();
        EXPECT_EQ(battle.played.size(), c.scenePlayed ? 1u : 0u);
        EXPECT_FLOAT_EQ(points->getPoints(), c.pointsAfter);
        // A second frame with nothing posted: a record left in the queue would be charged again
        // and bring 7 down to 4.
        step();
        EXPECT_FLOAT_EQ(points->getPoints(), c.pointsAfter) << "committed once";
        framework->layerPopScreen(0);
    }
}

// ---------------------------------------------------------------- the session's events

TEST_F(BattleScene, GameOverOpensTheGameEndWindowFlaggedForALossAndHidesTheHud) {
    QZCommonLib::TextConsole console(0, 0, 100, 100, 40, 4, 0);
    Application::setDebugConsole(&console);
    // The state code and the window's flag differ by one: code 1 opens the window with flag 0,
    // code 2 with flag 1.
    for (const auto& [code, flag] : {std::pair{1, 0}, std::pair{2, 1}}) {
        SCOPED_TRACE(code);
        console.visible = true;
        session.state.store(GameSession::kRunning);
        RecordingBattleScene& battle = pushBattle();
        session.changeState(code, false, 0);
        EXPECT_TRUE(battle.gameEndFlags.empty()) << "acted on in the next update";
        step();
        EXPECT_EQ(battle.gameEndFlags, std::vector<int32_t>{flag});
        EXPECT_EQ(framework->layerTopScene(0), battle.gameEndWindow);
        EXPECT_FALSE(console.visible);
        framework->layerPopScreen(0);
    }
    // The console is a local of this test, so the application's pointer to it is cleared before it
    // goes out of scope.
    Application::setDebugConsole(nullptr);
}

TEST_F(BattleScene, ADecidedBattleEndsThroughTheEndAndResultWindows) {
    RecordingBattleScene& battle = pushBattle();
    EndObserver observer;
    battle.attach(&observer);
    session.changeState(1, false, 0);
    step();
    ASSERT_NE(battle.gameEndWindow, nullptr);
    battle.gameEndWindow->answer();
    // No step comes between the answer and this check: the result window is opened from within the
    // first window's notification.
    ASSERT_NE(battle.gameResultWindow, nullptr);
    EXPECT_EQ(framework->layerTopScene(0), battle.gameResultWindow);
    step();
    battle.gameResultWindow->answer();
    // The observer is told as soon as the result window answers, while the battle screen itself
    // needs further frames to go.
    EXPECT_EQ(observer.ended, 1);
    step();
    step();
    EXPECT_TRUE(battleScreenGone());
}

TEST_F(BattleScene, BenchEndDeletesTheWholeBattleScreenAndResumesTheMainWindow) {
    for (const bool alone : {false, true}) {
        SCOPED_TRACE(alone ? "the battle scene alone on its screen" : "with an overlay and a scenario scene");
        session.state.store(GameSession::kRunning);
        int deleted = 0;
        RecordingBattleScene& battle = pushBattle();
        EndObserver observer;
        battle.attach(&observer);
        if (!alone) {
            // Both probes join the battle's own screen instead of covering it, so ending the
            // battle must delete them too. The battle scene is no Probe, hence the expected count
            // of 0 when it is alone.
            framework->layerAddScene(0, new Probe(&deleted), 0);
            framework->layerAddScene(0, new Probe(&deleted), 0);
        }
        const int resumedBefore = mainWindow->resumed;
        session.changeState(4, false, 0);
        step();
        step();
        // The battle scene is deleted by now and its reference must not be used. The checks below
        // read the observer, the main window and the session, whose listener counts of 0 show that
        // the scene detached itself.
        EXPECT_TRUE(battleScreenGone());
        EXPECT_EQ(deleted, alone ? 0 : 2);
        EXPECT_EQ(mainWindow->resumed, resumedBefore + 1);
        EXPECT_EQ(observer.ended, 1);
        EXPECT_EQ(listeners<BenchEndEvent>(session), 0u);
        EXPECT_EQ(listeners<GameOverEvent>(session), 0u);
        EXPECT_EQ(listeners<ProblemEvent>(session), 0u);
        step();
        EXPECT_TRUE(battleScreenGone()) << "one pop only: the main window stays";
    }
}

TEST_F(BattleScene, AProblemShowsItsErrorWindowAndOnlyCode1LeavesTheBattleRunning) {
    for (const int code : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(code);
        session.state.store(GameSession::kRunning);
        RecordingBattleScene& battle = pushBattle();
        // Building the head-up panels also reads the error texts, one for each code from 0 to 4,
        // which the error window is compared with below.
        battle.buildHud();
        notifier<ProblemEvent>(session).fire(ProblemEvent{code});
        step();
        auto* window = dynamic_cast<ErrorWindow*>(framework->layerTopScene(2));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->shownMessage(), battle.errorTexts_[code]);
        EXPECT_FALSE(window->shownMessage().empty());
        // The session stops for code 1 as well; what that code spares is the battle screen, which
        // stays after the window is answered.
        EXPECT_EQ(session.getState(), GameSession::kStopped);
        window->onButton("b@03");
        step();
        step();
        EXPECT_EQ(framework->layerTopScene(2), nullptr);
        EXPECT_EQ(battleScreenGone(), code != 1);
        // With code 1 the battle screen is still there and is popped by hand, so that the next
        // code starts from the main window.
        if (code == 1) framework->layerPopScreen(0);
    }
}

TEST_F(BattleScene, AProblemCodeOutsideZeroToFourChangesNothing) {
    pushBattle();
    // The nearest values on either side of the valid codes; 5 would be the first index past the
    // five error texts.
    for (const int code : {-1, 5}) notifier<ProblemEvent>(session).fire(ProblemEvent{code});
    step();
    EXPECT_EQ(framework->layerTopScene(2), nullptr);
    EXPECT_EQ(session.getState(), GameSession::kRunning);
}

TEST_F(BattleScene, TheSceneLeavesTheSessionAndTheRenderCameraWhenItGoes) {
    HandBuiltSession other;
    // Held by the test and not pushed on a layer, so that the moment of its destruction can be
    // chosen.
    auto battle = std::make_unique<RecordingBattleScene>();
    EXPECT_EQ(QZCommonLib::currentRenderCamera, &battle->getUnitCamera());
    battle->bindSession(&session);
    EXPECT_EQ(listeners<ProblemEvent>(session), 1u);
    EXPECT_EQ(listeners<GameOverEvent>(session), 1u);
    EXPECT_EQ(listeners<BenchEndEvent>(session), 1u);
    battle->bindSession(&other);
    // Binding to another session has to drop the old one first, or the old session would go on
    // calling this scene. The counts are unsigned, so a sum of 0 means that both are 0.
    EXPECT_EQ(listeners<GameOverEvent>(session) + listeners<BenchEndEvent>(session), 0u);
    EXPECT_EQ(listeners<ProblemEvent>(other), 1u);
    battle.reset();
    EXPECT_EQ(listeners<ProblemEvent>(other) + listeners<GameOverEvent>(other) + listeners<BenchEndEvent>(other), 0u);
    // The camera is a member of the scene, so the global pointer set on construction must be
    // cleared with it or it would dangle.
    EXPECT_EQ(QZCommonLib::currentRenderCamera, nullptr);
}

TEST_F(BattleScene, MapPointsScaleToTheFieldAndTheLastMouseMoveIsKept) {
    RecordingBattleScene& battle = pushBattle();
    EXPECT_EQ(battle.mapToWorld(256, 128), D3DXVECTOR3(0, 0, 0)) << "no field";
    session.heightMap = std::make_unique<QZCommonLib::HeightMap>(10, 16);
    const float width = session.getHeightMap()->fieldWidth();
    // The map is 512 units wide over the whole field and both axes use the field's width: 256 /
    // 512 gives half of it, 128 / 512 a quarter. The second map coordinate becomes z, and the
    // height stays 0.
    EXPECT_EQ(battle.mapToWorld(256, 128), D3DXVECTOR3(width / 2, 0, width / 4));

    const QZCommonLib::QZMouseEvent moved = mouse(3, 0, 321, 123);
    battle.mouseMoved(&moved);
    EXPECT_EQ(battle.getLastMouseMove().x, 321);
    EXPECT_EQ(battle.getLastMouseMove().y, 123);
}

// ---------------------------------------------------------------- threads

using ThreadedBattleScene = BattleScene;

// The alias runs the same fixture under a suite name of its own, so the tests with a real logic
// thread can be picked out by a filter.
TEST_F(ThreadedBattleScene, GameOverAtTheTimeLimitOpensNothingOnTheLogicThread) {
    RecordingBattleScene& battle = pushBattle();
    session.timeLimit = 0.05f;
    ASSERT_TRUE(battle.startLogicThread());
    // Waits for the logic thread to reach the short time limit and stop the session. The loop is
    // bounded at 5000 sleeps of a millisecond, so a limit that is missed fails the test instead of
    // hanging it.
    for (int i = 0; i < 5000 && session.getState() == GameSession::kRunning; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(session.getState(), GameSession::kStopped);
    // The thread is stopped before gameEndFlags is read, since that vector has no lock.
    battle.stopLogicThread();
    EXPECT_TRUE(battle.gameEndFlags.empty());
    EXPECT_EQ(framework->layerTopScene(0), &battle) << "no layer changed on the logic thread";

    step();
    ASSERT_EQ(battle.windowThreads.size(), 1u);
    // The end noted on the logic thread is acted on by the thread that calls step(), here the
    // test's own.
    EXPECT_EQ(battle.windowThreads[0], std::this_thread::get_id());
    EXPECT_EQ(framework->layerTopScene(0), battle.gameEndWindow);
}

// ---------------------------------------------------------------- menu textures

TEST_F(BattleScene, BattleMode2GivesTheMenuTexturesBackForTheBattleOnly) {
    resgen::Picture picture{16, 16, std::vector<uint32_t>(16 * 16, 0xFF3080A0)};
    packedFiles.emplace_back("Resource\\Scene\\menu.bmp", resgen::bmpImage(picture, false));
    // SetUp mounted the layouts before the picture was added to packedFiles, so they are mounted
    // again for the viewer to find it.
    mountLayouts();
    QZCommonLib::ImageViewer viewer("Resource\\Scene\\menu.bmp", 16, 16, true);
    ASSERT_NE(viewer.getTexture(), nullptr);
    Preference preference(".");
    Application::setPreference(&preference);
    for (const int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        preference.setBattleMode(mode);
        // The mode has to be set before this line: the constructor gives the menu textures back in
        // mode 2, and the destructor brings them in again.
        auto battle = std::make_unique<RecordingBattleScene>();
        EXPECT_EQ(viewer.getTexture() == nullptr, mode == 2);
        battle.reset();
        EXPECT_NE(viewer.getTexture(), nullptr);
    }
    // Cleared because the preference is a local that is about to be destroyed.
    Application::setPreference(nullptr);
}

// ---------------------------------------------------------------- the head-up panels

namespace {

class BattleSceneHud : public HudFixture {
protected:
    HandBuiltSession session;
};

}  // namespace

TEST_F(BattleSceneHud, TheHudReadsItsTextsAndTextureAndFollowsTheFirstPlayerUnit) {
    CardUnit& first = session.addUnit(0);
    CardUnit& second = session.addUnit(0);
    first.setDeckIndex(0);
    second.setDeckIndex(1);
    PlatoonInfo& platoon = session.addPlatoon(1, &session, 0, 1, 2);
    platoon.setMember(&first);
    platoon.setMember(&second);
    // The head-up panels take their unit from the player's platoon, so it has to be set, with its
    // members in order, before buildHud runs.
    session.playerPlatoon = &platoon;

    RecordingBattleScene battle;
    // The scene is bound first because buildHud selects a unit in the session. Declared after the
    // units, the scene is also destroyed while the session still exists.
    battle.bindSession(&session);
    battle.buildHud();

    ASSERT_NE(battle.hudTexture_, nullptr);
    D3DSURFACE_DESC desc;
    ASSERT_EQ(battle.hudTexture_->GetLevelDesc(0, &desc), D3D_OK);
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Height, 512u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    // A single level, so the panels' texture has no smaller mipmaps.
    EXPECT_EQ(battle.hudTexture_->GetLevelCount(), 1u);

    EXPECT_EQ(battle.errorTexts_.size(), 5u);
    EXPECT_EQ(battle.errorTexts_[2], "A problem has stopped the battle.");
    // The first member becomes both the session's selected unit and the camera's, so the panels
    // and the view start on the same unit.
    EXPECT_EQ(session.getSelectedUnit(), &first);
    EXPECT_EQ(battle.getUnitCamera().getUnit(), &first);
}
