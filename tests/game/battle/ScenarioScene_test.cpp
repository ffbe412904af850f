/*
 * Plays hand-made command lists through a ScenarioScene and checks which operations run, at which
 * update, and what the session, the observers and the benchmark globals hold afterwards. play()
 * wraps the commands in an EventSceneData, builds a RecordingScene on the fixture's session and
 * host and enters it; a test then drives it with update(dt) and compares the steps its overrides
 * wrote. Score, game and end operations are passed on to the real scene after recording, so their
 * effects can be checked too. The benchmark counters and the application's preference outlive a
 * test, so the fixture resets them.
 */
#include "tests/support/CardDoubles.h"
#include "tests/support/HandBuiltSession.h"
#include "tests/support/TempDir.h"

#include <game/app/Application.h>
#include <game/app/Preference.h>
#include <game/battle/BenchmarkScore.h>
#include <game/battle/EventSceneData.h>
#include <game/battle/IScenarioSceneHost.h>
#include <game/battle/ScenarioBenchmarkScene.h>
#include <game/battle/ScenarioScene.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// A session that shows its hold count and side scores.
class ScenarioSession : public HandBuiltSession {
public:
    using GameSession::holdCount;
    using GameSession::sideScore;
};

// Stands in for the scene's surroundings: it lends a default camera and counts how often the draw
// targets are handed back.
class CameraHost : public IScenarioSceneHost {
public:
    const QZCommonLib::AbstractCamera& getViewCamera() override { return camera; }
    void restoreBattleDrawTargets() override { ++restores; }

    QZCommonLib::AbstractCamera camera;
    int restores = 0;
};

// The scene with every operation it dispatches to written into steps, the
// landed ones still run.
class RecordingScene : public ScenarioScene {
public:
    using ScenarioScene::ScenarioScene;

    std::vector<std::string> steps;

protected:
    // These five and playSound stop at the recording and never reach the base class, so a test
    // needs no models, effects or sounds behind its commands.
    void runAnimCommand(const EventSceneCommand& command) override { record("anim", command); }
    void runCameraCommand(const EventSceneCommand& command) override { record("camera", command); }
    void runUnitCommand(const EventSceneCommand& command) override { record("unit", command); }
    void runEffectCommand(const EventSceneCommand& command) override { record("effect", command); }
    // Doubles as the marker of a frame that went on past the command walk: a test that finds no
    // "camera update" at the end of steps knows the scene finished or ended in that frame.
    void updateCamera(float) override { steps.push_back("camera update"); }

public:
    void playSound(const EventSceneCommand& command) override { record("sound", command); }
    // Recorded before the real operation runs, so the step stands in dispatch order whatever the
    // base class does next.
    void addScore(const EventSceneCommand& command) override {
        record("score", command);
        ScenarioScene::addScore(command);
    }
    void gameOver(const EventSceneCommand& command) override {
        record("game", command);
        ScenarioScene::gameOver(command);
    }
    void onEnd(const EventSceneCommand& command) override {
        record("end", command);
        ScenarioScene::onEnd(command);
    }

private:
    // "kind sub-kind @time", the time in tenths of seconds.
    void record(const char* kind, const EventSceneCommand& command) {
        // NaN is named apart because converting it to int is undefined. Other times lose what is
        // beyond a tenth: 1.0 becomes "10" and 0.0 becomes "0".
        const std::string time = std::isnan(command.time) ? "nan" : std::to_string(static_cast<int>(command.time * 10));
        steps.push_back(std::string(kind) + " " + std::to_string(command.subKind) + " @" + time);
    }
};

// The fields not set here keep their defaults; a test that needs arguments, as the score test
// does, writes args afterwards.
EventSceneCommand command(int32_t kind, int32_t subKind, float time, const char* text = "") {
    EventSceneCommand made;
    made.kind = kind;
    made.subKind = subKind;
    made.time = time;
    made.text = text;
    return made;
}

// The member order matters: members die in reverse, so the scene goes before the event, host and
// session it was given raw pointers to.
class ScenarioSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Benchmark counters, score and grade are globals, so without these resets a test would
        // start from the values the previous one left.
        session.state.store(GameSession::kRunning);
        benchmarkFrameCount = 0;
        benchmarkElapsedSeconds = 0;
        benchmarkScore = 0;
        benchmarkGrade = 0;
    }
    // A test's Preference is a local of its body, so the application must not keep that pointer
    // for the next test.
    void TearDown() override { Application::setPreference(nullptr); }

    // A scene of a script event (or of the request given) with these
    // commands, entered.
    RecordingScene& play(std::vector<EventSceneCommand> commands, FiredEventRecord request = {2, nullptr, nullptr, nullptr, 0, 1},
                         EventTrigger trigger = {1, 20.0f}) {
        event = std::make_unique<EventSceneData>(trigger, 0, 1, std::move(commands));
        // On a second call the assignment destroys the former scene here, before enter() below, so
        // the old hold on the session is released before the new one is taken.
        scene = std::make_unique<RecordingScene>(&host, &session, nullptr, nullptr, request, event.get());
        scene->enter();
        return *scene;
    }

    ScenarioSession session;
    CameraHost host;
    std::unique_ptr<EventSceneData> event;
    std::unique_ptr<RecordingScene> scene;
};

// ------------------------------------------------------------ the walk

TEST_F(ScenarioSceneTest, AnEventWithoutCommandsFinishesAtTheFirstUpdateAndNothingElseRuns) {
    // An empty list is noticed before the rest of the frame, so the scene finishes without a
    // camera update.
    RecordingScene& played = play({});
    played.update(0.016f);
    EXPECT_TRUE(played.isFinished());
    EXPECT_TRUE(played.steps.empty());  // no camera update in that frame
}

TEST_F(ScenarioSceneTest, DueCommandsRunInScriptOrderOnceAndLaterOnesWait) {
    // The times are mixed on purpose: after the first update the clock is at 0.5, so both commands
    // at 0.0 are due and the two at 1.0 are stepped over without blocking those behind them. A
    // command whose time is NaN is expected at the first update instead of waiting for ever.
    RecordingScene& played = play({command(kUnitCommand, 1, 0.0f), command(kCameraCommand, 2, 1.0f),
                                   command(kCameraCommand, 4, 1.0f), command(kEffectCommand, 0, 0.0f),
                                   command(kUnitCommand, 0, std::numeric_limits<float>::quiet_NaN())});
    played.update(0.5f);
    EXPECT_EQ(played.steps, (std::vector<std::string>{"unit 1 @0", "effect 0 @0", "unit 0 @nan", "camera update"}));
    played.steps.clear();
    played.update(0.5f);  // the clock reaches 1.0: both, in script order
    EXPECT_EQ(played.steps, (std::vector<std::string>{"camera 2 @10", "camera 4 @10", "camera update"}));
    played.steps.clear();
    played.update(0.5f);  // none left: finished, nothing run again
    EXPECT_TRUE(played.steps.empty());
    EXPECT_TRUE(played.isFinished());
}

TEST_F(ScenarioSceneTest, KindsWithoutAnOperationAreErasedWithoutEffect) {
    // Kinds 0 and 10 have no operation but must still leave the list, or the scene could never
    // finish. The list was not empty when the first update began, so that frame still updates the
    // camera; the second finds it empty and finishes.
    RecordingScene& played = play({command(0, 0, 0.0f), command(10, 0, 0.0f)});
    played.update(0.016f);
    EXPECT_EQ(played.steps, (std::vector<std::string>{"camera update"}));
    EXPECT_FALSE(played.isFinished());
    played.update(0.016f);
    EXPECT_TRUE(played.isFinished());
}

TEST_F(ScenarioSceneTest, ACardRequestsCutInsRunAfterTheScriptCommandsDueAtTheFirstUpdate) {
    FakeDeckCard card(3001);
    struct Case {
        int32_t kind;
        std::vector<std::string> steps;
    } cases[] = {
        {0, {"anim 0 @0", "unit 1 @0", "anim 3 @0", "anim 4 @0"}},  // item card: cut-in and zoom
        {1, {"anim 0 @0", "unit 1 @0", "anim 3 @0"}},               // pilot card: the cut-in
        {2, {"anim 0 @0", "unit 1 @0"}},                            // script event: none
    };
    for (const Case& each : cases) {
        // Both script commands are due at once, so the sub-kinds 3 and 4 that the request adds can
        // be told from the script's own anim 0 and must come last.
        RecordingScene& played = play({command(kAnimCommand, 0, 0.0f), command(kUnitCommand, 1, 0.0f)},
                                      {each.kind, &card, nullptr, nullptr, 0, 0});
        played.update(0.016f);
        // Dropping the closing marker lets the table list nothing but commands.
        played.steps.pop_back();  // the camera update
        EXPECT_EQ(played.steps, each.steps) << "request kind " << each.kind;
    }
}

TEST_F(ScenarioSceneTest, OnThe2DScreenOnlyScoreGameEndAndTheShownAnimationsRun) {
    TempDir dir;
    Preference preference(dir.path().string());
    preference.setLowCapabilityDevice(true);  // battle mode 0
    Application::setPreference(&preference);
    // The two named animations differ in their text: the smoke is held back, while flame_a and the
    // unnamed sub-kind 3 run. Commands held back are not erased, which is why the scene below
    // never finishes by running out of commands.
    RecordingScene& played = play({command(kAnimCommand, 0, 0.0f, "UnitEffect/smoke"),
                                   command(kAnimTCommand, 1, 0.0f, "UnitEffect/flame_a"),
                                   command(kAnimCommand, 3, 0.0f), command(kCameraCommand, 2, 0.0f),
                                   command(kSoundCommand, 0, 0.0f), command(kScoreCommand, 0, 0.0f),
                                   command(kGameCommand, 0, 0.0f), command(kEndCommand, 0, 1.0f)});
    played.update(0.5f);
    EXPECT_EQ(played.steps, (std::vector<std::string>{"anim 1 @0", "anim 3 @0", "score 0 @0", "game 0 @0",
                                                      "camera update"}));
    played.steps.clear();
    played.update(0.5f);
    // The clock reaches 1.0 and END runs. It ends the scene within the walk, so no camera update
    // follows.
    EXPECT_EQ(played.steps, (std::vector<std::string>{"end 0 @10"}));  // the smoke, camera and sound stay
    played.steps.clear();
    played.update(0.5f);
    // Not even the camera is updated once the scene has ended, although commands are still in the
    // list.
    EXPECT_TRUE(played.steps.empty());
    EXPECT_FALSE(played.isFinished());  // never empties: only END and the overlay end it
}

TEST_F(ScenarioSceneTest, AfterFinishNothingOfTheSceneIsUpdatedInThatFrame) {
    // The unit command at 5.0 keeps the list from being empty, so it is END that ends the scene
    // here and not the lack of commands.
    RecordingScene& played = play({command(kEndCommand, 0, 0.0f), command(kUnitCommand, 1, 5.0f)});
    played.update(0.016f);
    EXPECT_EQ(played.steps, (std::vector<std::string>{"end 0 @0"}));
    EXPECT_TRUE(played.hasEnded());
}

// ------------------------------------------------------------ the hold and the end

TEST_F(ScenarioSceneTest, TheSceneHoldsTheLogicFromEnterToItsDestructionAndHandsTheDrawTargetsBack) {
    // A command far in the future keeps the scene alive without any update; entering alone takes
    // the hold.
    play({command(kUnitCommand, 1, 5.0f)});
    EXPECT_EQ(session.holdCount, 1);
    scene.reset();
    EXPECT_EQ(session.holdCount, 0);
    EXPECT_EQ(host.restores, 1);
    // A scene deleted without being entered releases no one's hold.
    session.stopAndWait();
    event = std::make_unique<EventSceneData>(EventTrigger{}, 0, 1, std::vector<EventSceneCommand>{});
    // The temporary is destroyed at the end of this statement without enter(). The count of 1 that
    // must remain belongs to stopAndWait() above.
    RecordingScene({&host, &session, nullptr, nullptr, {2, nullptr, nullptr, nullptr, 0, 1}, event.get()});
    EXPECT_EQ(session.holdCount, 1);
}

// Keeps a copy of each record it is told, so a test can check both how many notifications came and
// what they held.
class EndRecorder : public QZCommonLib::ITemplateObserver<ScenarioSceneNotifyParam> {
public:
    void notify(const ScenarioSceneNotifyParam& record) override { records.push_back(record); }
    std::vector<ScenarioSceneNotifyParam> records;
};

TEST_F(ScenarioSceneTest, FinishTellsTheObserversTheUsersDeckIndexSideAndTheRequestCode) {
    FakeDeckCard card(3001);
    CardUnit& user = session.addUnit(1);
    user.setDeckIndex(2);
    // The code depends on the request: kind 1 gives 1, kind 0 gives 2 plus the slot in param2
    // (slot 1 gives 3), and kind 2 gives 0. Without a user, deck index and side are both 0, not
    // the values 2 and 1 of the unit above.
    struct Case {
        int32_t kind, param2;
        ICommandUnit* user;
        int32_t code, deckIndex, side;
    } cases[] = {
        {1, 0, &user, 1, 2, 1}, {0, 0, &user, 2, 2, 1}, {0, 1, &user, 3, 2, 1}, {2, 0, &user, 0, 2, 1},
        {2, 0, nullptr, 0, 0, 0},
    };
    for (const Case& each : cases) {
        RecordingScene& played = play({command(kEndCommand, 0, 0.0f)}, {each.kind, &card, each.user, nullptr, each.param2, 1});
        EndRecorder observer;
        played.QZCommonLib::ITemplateSubject<ScenarioSceneNotifyParam>::attach(&observer);
        played.update(0.016f);
        // An ASSERT, because records[0] below needs the one record to exist.
        ASSERT_EQ(observer.records.size(), 1u);
        const ScenarioSceneNotifyParam& record = observer.records[0];
        EXPECT_TRUE(record.ended);
        EXPECT_EQ(record.code, each.code) << "kind " << each.kind << " slot " << each.param2;
        EXPECT_EQ(record.deckIndex, each.deckIndex);
        EXPECT_EQ(record.side, each.side);
        // The observer is a local of this iteration and the scene was attached to it, so the scene
        // has to go first.
        scene.reset();
    }
}

TEST_F(ScenarioSceneTest, TheQuitOverlayStopsTheBenchmarkWithoutAScoreAndFinishes) {
    // Values END would not produce: 10 frames in 1 second would give a score of 10, so 31.5 still
    // standing at the end shows that nothing was written.
    benchmarkScore = 31.5f;
    benchmarkGrade = 2;
    benchmarkFrameCount = 10;
    benchmarkElapsedSeconds = 1;
    RecordingScene& played = play({command(kEndCommand, 0, 5.0f)});
    EndRecorder observer;
    played.QZCommonLib::ITemplateSubject<ScenarioSceneNotifyParam>::attach(&observer);
    // The quit message arrives through the observer interface, without any update, so END at 5.0
    // has no part in what follows.
    QZCommonLib::ITemplateObserver<ScenarioSceneBenchmarkNotifyParam>& overlayObserver = played;
    overlayObserver.notify(ScenarioSceneBenchmarkNotifyParam{true});
    EXPECT_EQ(session.getState(), GameSession::kStopped);
    EXPECT_EQ(observer.records.size(), 1u);
    EXPECT_TRUE(played.hasEnded());
    EXPECT_FLOAT_EQ(benchmarkScore, 31.5f);  // the last run's result stays
    EXPECT_EQ(benchmarkGrade, 2);
}

// ------------------------------------------------------------ SCORE, GAME and END

TEST_F(ScenarioSceneTest, ScoreAddsTheIntPartToThePlayersSide) {
    session.playerSide = 1;
    EventSceneCommand up = command(kScoreCommand, 0, 0.0f), down = command(kScoreCommand, 0, 0.0f);
    // Each argument loses its fraction toward zero before it is added: 12 + -3 = 9. Rounding down
    // would give 12 - 4 = 8, and adding the raw values 9.2.
    up.args[0] = 12.7f;
    down.args[0] = -3.5f;
    play({up, down}).update(0.016f);
    EXPECT_FLOAT_EQ(session.sideScore[1], 9.0f);
    EXPECT_FLOAT_EQ(session.sideScore[0], 0.0f);
}

TEST_F(ScenarioSceneTest, GameEndsTheBattleAtATimeEventsTriggerTime) {
    // The battle stands at 7.0 seconds in each case, so an expected 20.0 can come from the trigger
    // alone. Sub-kind 2 is neither win nor lose and must leave state, result and time as they
    // were.
    struct Case {
        int32_t subKind;
        EventTrigger trigger;
        int32_t state, result;
        float elapsed;
    } cases[] = {
        {0, {1, 20.0f}, GameSession::kOver, 1, 20.0f},  // WIN in a TIME event: the trigger time
        {1, {2, 0.0f}, GameSession::kOver, 2, 7.0f},    // LOSE in a DESTROY event: no time
        {2, {1, 20.0f}, GameSession::kRunning, 0, 7.0f},
    };
    for (const Case& each : cases) {
        // A fresh session for each case, since a battle that is over would carry its state and
        // result into the next. The scene is declared after it and so destroyed first, and is gone
        // before the next case replaces its event.
        ScenarioSession battle;
        battle.state.store(GameSession::kRunning);
        battle.elapsed.store(7.0f);
        event = std::make_unique<EventSceneData>(each.trigger, 0, 1,
                                                 std::vector<EventSceneCommand>{command(kGameCommand, each.subKind, 0.0f)});
        RecordingScene played(&host, &battle, nullptr, nullptr, {2, nullptr, nullptr, nullptr, 0, 1}, event.get());
        played.enter();
        played.update(0.016f);
        EXPECT_EQ(battle.getState(), each.state) << "sub-kind " << each.subKind;
        EXPECT_EQ(battle.getBattleResult(), each.result);
        EXPECT_FLOAT_EQ(battle.getElapsedTime(), each.elapsed);
    }
}

TEST_F(ScenarioSceneTest, EndWritesTheScoreAndGradeOfTheCounters) {
    // The score is frames divided by seconds: 1200 / 30 = 40 is the lowest shown for grade 1 and
    // 1199 / 30 = 39.97 already gives 2; likewise 8.0 gives 4 and 7.99 gives 5. Zero frames, or a
    // time of zero or less, give score 0 and grade 0. The first of those cases follows a score of
    // 7.99, so the zeros must be written and not merely left alone.
    struct Case {
        int frames;
        float seconds;
        float score;
        int grade;
    } cases[] = {
        {1200, 30.0f, 40.0f, 1}, {1199, 30.0f, 39.966667f, 2}, {900, 30.0f, 30.0f, 2}, {450, 30.0f, 15.0f, 3},
        {240, 30.0f, 8.0f, 4},   {799, 100.0f, 7.99f, 5},
        // No result rather than an infinite or undefined score.
        {100, 0.0f, 0.0f, 0},    {0, 0.0f, 0.0f, 0}, {0, 5.0f, 0.0f, 0}, {100, -1.0f, 0.0f, 0},
    };
    for (const Case& each : cases) {
        benchmarkFrameCount = each.frames;
        benchmarkElapsedSeconds = each.seconds;
        // The END of the previous case stopped the session, so it is set running again.
        session.state.store(GameSession::kRunning);
        play({command(kEndCommand, 0, 0.0f)}).update(0.016f);
        EXPECT_NEAR(benchmarkScore, each.score, 1e-4) << each.frames << " frames in " << each.seconds;
        EXPECT_EQ(benchmarkGrade, each.grade) << each.frames << " frames in " << each.seconds;
        EXPECT_EQ(session.getState(), GameSession::kStopped);  // stopped, with or without a result
        EXPECT_TRUE(scene->hasEnded());
    }
    // NaN must land in the lowest grade instead of passing for a good one.
    EXPECT_EQ(benchmarkGradeOf(std::numeric_limits<float>::quiet_NaN()), 5);
}

TEST_F(ScenarioSceneTest, EveryEndWritesTheScoreAlsoInACutInAndAfterTheBenchmarkStopped) {
    FakeDeckCard card(3001);
    // 600 frames in 20 seconds make 30. The request is a pilot card's cut-in, not a script event,
    // and its END counts all the same.
    benchmarkFrameCount = 600;
    benchmarkElapsedSeconds = 20.0f;
    play({command(kEndCommand, 0, 0.0f)}, {1, &card, nullptr, nullptr, 0, 0}).update(0.016f);
    EXPECT_FLOAT_EQ(benchmarkScore, 30.0f);
    EXPECT_EQ(session.getState(), GameSession::kStopped);
    // A later END: the state change is refused, the score written again.
    benchmarkFrameCount = 900;
    // The session is left stopped on purpose. 900 frames in the same 20 seconds make 45, which is
    // grade 1.
    play({command(kEndCommand, 0, 0.0f)}).update(0.016f);
    EXPECT_FLOAT_EQ(benchmarkScore, 45.0f);
    EXPECT_EQ(benchmarkGrade, 1);
    EXPECT_EQ(session.getState(), GameSession::kStopped);
}

TEST_F(ScenarioSceneTest, AGameBeforeEndLeavesTheBattleOverAndEndStillWritesTheScore) {
    benchmarkFrameCount = 300;
    benchmarkElapsedSeconds = 10.0f;
    // Both commands are due in the same update, so END finds the battle already over. It must
    // still write 300 / 10 = 30, but not turn kOver into kStopped.
    RecordingScene& played = play({command(kGameCommand, 0, 0.0f), command(kEndCommand, 0, 0.0f)});
    played.update(0.016f);
    EXPECT_EQ(session.getState(), GameSession::kOver);
    EXPECT_FLOAT_EQ(benchmarkScore, 30.0f);
    EXPECT_TRUE(played.hasEnded());
}

// ------------------------------------------------------------ the game information

TEST_F(ScenarioSceneTest, TheActorListsAnswerForTheSidesAndTheRestGoesToTheSession) {
    CardUnit& ally = session.addUnit(1);
    // Side 2 belongs to neither actor list, so this unit must get an empty friend list.
    CardUnit neutral(2);
    session.selectedUnit.store(&ally);
    RecordingScene& played = play({});
    // Addresses are compared, not contents: with no actors in either list, equal contents would
    // not show which one was returned.
    EXPECT_EQ(&played.getFriendUnits(&ally), &played.getSide1Units());
    EXPECT_EQ(&played.getEnemyUnits(&ally), &played.getSide0Units());
    EXPECT_TRUE(played.getFriendUnits(&neutral).empty());
    EXPECT_EQ(played.getSelectedUnit(), &ally);
    // The scene keeps one object list of its own: the same on repeated calls, and not the
    // session's.
    EXPECT_EQ(played.getObjectList(), played.getObjectList());
    EXPECT_NE(played.getObjectList(), session.getObjectList());
    EXPECT_EQ(played.getState(), 1);
    EXPECT_FLOAT_EQ(played.getTimeLimit(), 500.0f);
    EXPECT_EQ(&played.getDeckOf(&ally), &session.getDeckOf(&ally));
}

TEST_F(ScenarioSceneTest, ScriptPositionsAreRelativeToTheOrigin) {
    RecordingScene& played = play({});
    // Each axis has a different offset, so a mixed-up axis would show: 100 + 1, 2 + 2 and -50 + 3.
    played.setOrigin(100.0f, 2.0f, -50.0f);
    const D3DXVECTOR3 world = played.toWorld(1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(world.x, 101.0f);
    EXPECT_FLOAT_EQ(world.y, 4.0f);
    EXPECT_FLOAT_EQ(world.z, -47.0f);
}

}  // namespace
