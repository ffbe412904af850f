/*
 * Plays one fired event by running a private copy of its timed commands against the scene's own
 * clock. Entering takes over the battle's view, adds the cut-in commands of a card request and
 * holds the session; each update then advances the clock, passes due commands through dispatch to
 * the handler of their kind, and moves actors, camera and objects unless the scene has ended.
 * Handlers report score and results to the session, and finish tells the observers and requests
 * the screen's pop. Destruction hands back the draw targets first and releases the session last.
 */
#include "game/battle/ScenarioScene.h"

#include "commonlib/3Denv/DepthOfField.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/models/TimeKeeper.h"
#include "commonlib/render/CDofParameterManager.h"
#include "commonlib/sound/SoundEffect.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/BenchmarkScore.h"
#include "game/battle/EventSceneData.h"
#include "game/battle/GameSession.h"
#include "game/battle/IScenarioSceneHost.h"
#include "game/cards/AbstractCard.h"
#include "game/units/ICommandUnit.h"

#include <cp932.h>

#include <cstdio>
#include <stdexcept>

namespace {

// The state change that marks the benchmark stopped (BenchEndEvent).
constexpr int32_t kBenchmarkStopped = 4;

}  // namespace

// The event is read while the members are initialised, so it must not be null, unlike the
// environment. The commands are copied because the run erases them as it goes, while the event
// keeps its full list.
ScenarioScene::ScenarioScene(IScenarioSceneHost* owner, GameSession* session,
                             QZCommonLib::Draw3DEnvironment* environment, QZCommonLib::OndemandSceneCache* sceneCache,
                             const FiredEventRecord& request, const EventSceneData* event)
    : owner_(owner),
      sceneCache_(sceneCache),
      session_(session),
      environment_(environment),
      commands_(event->getCommands()),
      event_(event),
      request_(request) {
    if (environment_ != nullptr) {
        if (QZCommonLib::DepthOfField* pass = environment_->getDepthOfField()) {
            const float focus = QZCommonLib::CDofParameterManager::getInstance()->getF();
            // Near and far end of the range get the same value, so the focus is a single distance.
            pass->setFocusRange(focus, focus);
            pass->setMode(pass->isPixelShader3() ? 3 : 1);
        }
    }
    QZCommonLib::autoTerminationBuilt(this);
}

ScenarioScene::~ScenarioScene() {
    // The renderer must not draw from this scene's objects once they go.
    owner_->restoreBattleDrawTargets();
    objects_.clear();
    // The side lists point at the same actors, so deletion goes through this list alone.
    for (ICommandUnit* actor : allActors_) delete actor;
    allActors_.clear();
    if (QZCommonLib::SoundEffect* bank = QZCommonLib::SoundEffect::applicationBank()) bank->stopAll();
    // Only a scene that was entered holds the logic.
    if (holding_) session_->resetRunFlags();
}

// ------------------------------------------------------------ the scene

void ScenarioScene::enter() {
    const QZCommonLib::AbstractCamera& view = owner_->getViewCamera();
    camera_.setLookAt(view.getCurrentTarget(), view.getCurrentEye(), view.getCurrentUp());
    camera_.setPerspective(view.getFieldOfView(), view.getAspect(), view.getNear(), view.getFar());
    camera_.updateView();

    // A card request plays the pilot cut-in, an item card also its zoom,
    // after the script's commands due at the first update.
    if (request_.kind == 0 || request_.kind == 1) {
        // Slot 0 requests get sub-kind 3 and then 4, pilot requests just 3. Both have a sub-kind
        // above 2, so they also pass the filter for battle mode 0.
        EventSceneCommand cutIn;
        cutIn.source = request_.card != nullptr ? request_.card->getId() : 0;
        cutIn.kind = kAnimCommand;
        cutIn.subKind = 3;
        commands_.push_back(cutIn);
        if (request_.kind == 0) {
            cutIn.subKind = 4;
            commands_.push_back(cutIn);
        }
    }

    // Taken once, at entry: an actor created later has to add its own shadow face to the set. The
    // renderer is given the address of the set, not of a copy.
    for (ICommandUnit* actor : allActors_) shadowCasters_.insert(&actor->getShadowFace());
    if (environment_ != nullptr) environment_->setDrawTargets(&objects_, &shadowCasters_);
    clock_ = 0.0f;
    // The session counts its holds, so this one must be matched by exactly one release; the flag
    // set next lets the destructor know that it owes it.
    session_->stopAndWait();
    holding_ = true;
}

void ScenarioScene::update(float dt) {
    clock_ += dt;
    QZCommonLib::SoundEffect::setListener(&camera_);
    // The motion clock takes whole steps, 5000 to the second, and the cast drops the fraction: a
    // frame of 1/60 s gives 83.33 and advances it by 83.
    QZCommonLib::TimeKeeper::getInstance()->advance(static_cast<int32_t>(dt * 5000.0f));
    runDueCommands();
    // A scene that ended is deleted before the next frame: nothing of it
    // moves any more.
    if (isFinished() || ended_) return;
    for (ICommandUnit* actor : allActors_) actor->updateCameraWork(dt);
    updateCamera(dt);
    objects_.update(dt);
    if (environment_ != nullptr) environment_->update(dt);
}

// ------------------------------------------------------------ commands

bool ScenarioScene::runsOnBattleMode(const EventSceneCommand& command, int battleMode) {
    // Any mode but 0 runs all commands. In mode 0 an ANIM command of sub-kind 0 to 2 passes when
    // its text contains "flame", while CAMERA, UNIT, EFFECT and SOUND are held back.
    if (battleMode != 0) return true;
    switch (command.kind) {
    case kScoreCommand:
    case kGameCommand:
    case kEndCommand:
        return true;
    case kAnimCommand:
    case kAnimTCommand:
        return command.subKind > 2 || command.text.find("flame") != std::string::npos;
    default:
        return false;
    }
}

void ScenarioScene::runDueCommands() {
    // Emptiness is tested before the run, so the scene finishes on the update after the one that
    // erased the last command. Commands held back by mode 0 stay in the list, and such a scene
    // needs finish to end it.
    if (commands_.empty()) {
        setFinished(true);
        return;
    }
    // Without the settings the battle is the 3D one.
    Preference* preference = Application::getPreference();
    const int battleMode = preference != nullptr ? preference->getBattleMode() : 1;
    // The list need not be sorted by time. With times 0, 5 and 2 at clock 3, the first and third
    // run and the second stays. After an erase the index stands still, because the next command
    // has moved into its place.
    for (size_t i = 0; i < commands_.size();) {
        const EventSceneCommand& command = commands_[i];
        // A NaN time compares false and so is due.
        const bool due = !(command.time > clock_);
        if (!due || !runsOnBattleMode(command, battleMode)) {
            ++i;
            continue;
        }
        // The handler gets a reference into the list, so the erase must come after it, and a
        // handler must not add or remove commands itself.
        dispatch(command);
        commands_.erase(commands_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ScenarioScene::dispatch(const EventSceneCommand& command) {
    switch (command.kind) {
    case kAnimCommand:
    case kAnimTCommand:
        runAnimCommand(command);
        break;
    case kCameraCommand:
        runCameraCommand(command);
        break;
    case kUnitCommand:
        runUnitCommand(command);
        break;
    case kEffectCommand:
        runEffectCommand(command);
        break;
    case kSoundCommand:
        playSound(command);
        break;
    case kScoreCommand:
        addScore(command);
        break;
    case kGameCommand:
        gameOver(command);
        break;
    case kEndCommand:
        onEnd(command);
        break;
    default:
        break;  // no operation: erased without effect
    }
}

// A derived class gives these kinds their effect. Here a due command of such a kind is still
// erased, so it does not keep the scene from finishing.
void ScenarioScene::runAnimCommand(const EventSceneCommand&) {}
void ScenarioScene::runCameraCommand(const EventSceneCommand&) {}
void ScenarioScene::runUnitCommand(const EventSceneCommand&) {}
void ScenarioScene::runEffectCommand(const EventSceneCommand&) {}
void ScenarioScene::updateCamera(float) {}

void ScenarioScene::finish(const EventSceneCommand&) {
    ICommandUnit* user = request_.unit;
    // Deck index, side and code start at 0, which is what a scripted event without a unit reports.
    ScenarioSceneNotifyParam record{true, 0, 0, 0};
    if (user != nullptr) {
        record.deckIndex = user->getDeckIndex();
        record.side = user->getSide();
    }
    if (request_.kind == 1)
        record.code = 1;
    else if (request_.kind == 0)
        record.code = request_.param2 == 0 ? 2 : 3;
    // Set before the observers are told, so that hasEnded already answers true inside their
    // callbacks.
    ended_ = true;
    QZCommonLib::ITemplateSubject<ScenarioSceneNotifyParam>::notify(record);
    // A cut-in's own screen goes, or the battle screen with a script event.
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
        framework->layerRequestPop(0);
}

// Differs from the END command in that no benchmark result is recorded. The blank command is a
// filler, since finish does not read its argument.
void ScenarioScene::notify(const ScenarioSceneBenchmarkNotifyParam&) {
    session_->changeState(kBenchmarkStopped, false, 0.0f);
    finish(EventSceneCommand{});
}

// ------------------------------------------------------------ SOUND, SCORE, GAME and END

void ScenarioScene::playSound(const EventSceneCommand& command) {
    QZCommonLib::SoundEffect* bank = QZCommonLib::SoundEffect::applicationBank();
    if (bank == nullptr) return;  // no sound device: the run goes on silent
    try {
        // Loading comes first and its result is what gets played, so a failed load skips the
        // playing too.
        bank->play(bank->load(command.text, 1));
    } catch (const std::runtime_error& error) {
        // The scene raises nothing: a missing sound is said and skipped.
        std::fprintf(stderr, "SOUND %s: %s\n", platform::cp932ToUtf8(command.text).c_str(), error.what());
    }
}

void ScenarioScene::addScore(const EventSceneCommand& command) {
    // The side comes from the session, because the scene's own getPlayerSide answers a fixed 0.
    // The cast cuts towards zero: 12.9 adds 12 and -12.9 adds -12.
    session_->addSideScore(session_->getPlayerSide(), static_cast<float>(static_cast<int32_t>(command.args[0])));
}

// Sets the battle's result without ending the scene; a sub-kind other than 0 and 1 changes
// nothing.
void ScenarioScene::gameOver(const EventSceneCommand& command) {
    int32_t code = 0;
    if (command.subKind == 0)
        code = 1;
    else if (command.subKind == 1)
        code = 2;
    else
        return;
    // Trigger kind 1 passes its trigger time on with the flag set; other kinds pass false and 0.
    if (event_->getTriggerKind() == 1)
        session_->changeState(code, true, event_->getTriggerTime());
    else
        session_->changeState(code, false, 0.0f);
}

void ScenarioScene::onEnd(const EventSceneCommand& command) {
    // The result is recorded before the session changes state and the observers hear of the end.
    recordBenchmarkResult();
    session_->changeState(kBenchmarkStopped, false, 0.0f);
    finish(command);
}

// ------------------------------------------------------------ the game information

QZCommonLib::HeightMap* ScenarioScene::getHeightMap() { return session_->getHeightMap(); }
// These questions go to the real session, so actors of the scene see the battle's own selection,
// groups, decks and weather.
ICommandUnit* ScenarioScene::getSelectedUnit() { return session_->getSelectedUnit(); }
int32_t ScenarioScene::countDestroyedGroupMates(ICommandUnit* unit) { return session_->countDestroyedGroupMates(unit); }
int32_t ScenarioScene::getOpposingGroup(int32_t group) { return session_->getOpposingGroup(group); }
CardDeck& ScenarioScene::getDeckOf(ICommandUnit* unit) { return session_->getDeckOf(unit); }
int32_t ScenarioScene::getWeatherKind() { return session_->getWeatherKind(); }
float ScenarioScene::getWeatherStrength() { return session_->getWeatherStrength(); }

// A null unit, or a side other than 0 and 1, gets the shared empty list. Several getters return
// that same list by reference, so callers must not add to it.
IGameInformation::UnitList& ScenarioScene::getFriendUnits(ICommandUnit* unit) {
    const int32_t side = unit != nullptr ? unit->getSide() : -1;
    return side == 1 ? side1Actors_ : side == 0 ? side0Actors_ : none_;
}

// The mirror of getFriendUnits: a unit of side 1 gets the actors of side 0.
IGameInformation::UnitList& ScenarioScene::getEnemyUnits(ICommandUnit* unit) {
    const int32_t side = unit != nullptr ? unit->getSide() : -1;
    return side == 1 ? side0Actors_ : side == 0 ? side1Actors_ : none_;
}
