/*
 * Runs the screen side of a single-player battle: it binds a game session, runs its logic on a
 * thread, and owns the unit camera, the maps and the head-up texture. Session events are not
 * handled where they are fired: onEvent puts them in a locked mail queue, and update empties it
 * into the on... handlers. Fired cards and scripted events wait in a second locked queue, from
 * which processEventQueue takes one per call and may open a scene for it. Window results arrive
 * through notify and are handled at once, and several of these paths end in endBattleScreen.
 */
#include "game/screens/AbstractSinglePlayScene.h"

#include "commonlib/3Denv/DxUtils.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/gui/TextConsole.h"
#include "commonlib/layout/ImageViewer.h"
#include "commonlib/layout/ReloadableMapBufferTexManager.h"
#include "commonlib/render/RenderValues.h"
#include "commonlib/sound/SoundEffect.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/EventSceneData.h"
#include "game/battle/GameSession.h"
#include "game/cards/AbstractCard.h"
#include "game/units/ICommandUnit.h"
#include "game/screens/CNumberPanel.h"
#include "game/screens/ErrorWindow.h"
#include "game/screens/MiniMap.h"
#include "game/screens/SpriteRegionTable.h"
#include "game/screens/WholeMap.h"
#include "game/screens/WindowFlow.h"


namespace {

bool battleModeReleasesMenus() {
    Preference* preference = Application::getPreference();
    return preference != nullptr && preference->getBattleMode() == 2;
}

// The menu textures of every image viewer and layout buffer: given back for
// the battle (release) or loaded again after it.
void setMenuTexturesLoaded(bool loaded) {
    QZCommonLib::ReloadableImageViewerManager* viewers = QZCommonLib::ReloadableImageViewerManager::getInstance();
    QZCommonLib::ReloadableMapBufferTexManager* buffers = QZCommonLib::ReloadableMapBufferTexManager::getInstance();
    if (loaded) {
        viewers->reloadAll();
        buffers->reloadAll();
    } else {
        viewers->releaseAll();
        buffers->releaseAll();
    }
}

// The numbers are the problem codes by which onProblem finds its text in errorTexts_; the null
// entry ends the list.
const QZCommonLib::TextScannerKeyword kErrorKeywords[] = {
    {"ERROR_YOU_GOT_PENALTY", 0},   {"ERROR_CHECK_LOST_CAUSE", 1}, {"ERROR_GOT_TROUBLE", 2},
    {"ERROR_YOU_ARE_INNOCENT", 3},  {"ERROR_MATCH_SERVER_LOST", 4}, {nullptr, 0},
};

// The conversion to the listener type happens in the return. Null when there is no application,
// which callers must check.
QZCommonLib::IQZAnyEventListener<GameOverEvent>* applicationListener() {
    return Application::getInstance();
}

// The session's notifier of one event type.
template <class Event>
QZCommonLib::QZAnyEventNotifire<Event>& notifier(GameSession& session) {
    // The return type picks one notifier base of the session, so that the callers name an event
    // type and need no cast.
    return session;
}

}  // namespace

// The battle mode is read once and kept in battleMode2_, so the destructor reloads the menu
// textures exactly when this constructor released them, even if the preference changes in between.
AbstractSinglePlayScene::AbstractSinglePlayScene() : unitCamera_(nullptr), battleMode2_(battleModeReleasesMenus()) {
    unitCamera_.setPerspective(70, 4.0f / 3.0f, 0.5f, 1000);
    // The global now points at a member of this scene, so it must not outlive the scene; the
    // destructor clears it.
    QZCommonLib::currentRenderCamera = &unitCamera_;
    if (battleMode2_) setMenuTexturesLoaded(false);
}

AbstractSinglePlayScene::~AbstractSinglePlayScene() {
    // The order matters: the logic thread works on the session, which may still fire events at
    // this object, so it is stopped before the listeners are removed and the members destroyed.
    stopLogicThread();
    leaveSession();
    // Cleared only while it is still this scene's camera, as a later scene may have set its own.
    if (QZCommonLib::currentRenderCamera == &unitCamera_) QZCommonLib::currentRenderCamera = nullptr;
    if (frameCountPanel_ != nullptr) {
        // Taken out of the component list first, so that the base class is not left with a pointer
        // to a deleted panel.
        removeComponent(frameCountPanel_);
        delete frameCountPanel_;
    }
    delete miniMap_;
    delete wholeMap_;
    // Released after the maps, which were given this texture when they were built.
    if (hudTexture_ != nullptr) hudTexture_->Release();
    if (battleMode2_) setMenuTexturesLoaded(true);
}

// ---------------------------------------------------------------- binding

void AbstractSinglePlayScene::bindSession(GameSession* session) {
    // The old session's listeners go first, so that binding the same session again does not
    // register this scene twice. A null session just unbinds. A bound session must live until it
    // is replaced or the scene is destroyed, since leaveSession calls into it.
    leaveSession();
    session_ = session;
    unitCamera_.setGame(session);
    if (session_ == nullptr) return;
    notifier<ProblemEvent>(*session_).addListener(this);
    notifier<GameOverEvent>(*session_).addListener(this);
    // The application hears the end of the game directly from the session, beside this scene.
    // leaveSession must mirror each registration made here.
    if (applicationListener() != nullptr) notifier<GameOverEvent>(*session_).addListener(applicationListener());
    notifier<BenchEndEvent>(*session_).addListener(this);
}

// Leaves session_ itself set; the caller replaces it or is being destroyed.
void AbstractSinglePlayScene::leaveSession() {
    if (session_ == nullptr) return;
    notifier<ProblemEvent>(*session_).removeListener(this);
    notifier<GameOverEvent>(*session_).removeListener(this);
    if (applicationListener() != nullptr) notifier<GameOverEvent>(*session_).removeListener(applicationListener());
    notifier<BenchEndEvent>(*session_).removeListener(this);
}

// ---------------------------------------------------------------- the scene

void AbstractSinglePlayScene::update(float dt) {
    // The mail comes first, so the battle step of a derived scene already sees the effects of
    // events posted since the last frame.
    deliverMail();
    updateBattle(dt);
}

void AbstractSinglePlayScene::updateBattle(float) {}

void AbstractSinglePlayScene::setHudVisible(bool visible) {
    if (QZCommonLib::TextConsole* console = Application::getDebugConsole()) console->visible = visible;
}

// False without a session, in which case no thread is started.
bool AbstractSinglePlayScene::startLogicThread() { return session_ != nullptr && logicThread_.start(session_); }

void AbstractSinglePlayScene::stopLogicThread() {
    if (!logicThread_.isRunning()) return;
    // The request must precede the join, which would otherwise wait for a loop that nobody told to
    // stop.
    if (session_ != nullptr) session_->requestStop();
    logicThread_.join();
}

void AbstractSinglePlayScene::endBattleScreen() {
    // A result, an error and the end of a benchmark can each lead here. The flag lets only the
    // first through, so that observers are told once and the layer is popped once.
    if (ending_) return;
    ending_ = true;
    ITemplateSubject<SinglePlaySceneNotifyParam>::notify(SinglePlaySceneNotifyParam{true});
    // The pop deletes the scene with its screen. Marking the scene finished
    // as well would take it out alone at this frame's end, and the pop would
    // then take whatever screen lies below.
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    if (framework != nullptr && framework->layer(0) != nullptr) framework->layerRequestPop(0);
    else setFinished(true);
}

// ---------------------------------------------------------------- fired events

void AbstractSinglePlayScene::postEvent(const FiredEventRecord& record) {
    // The lock covers just the append, so any thread may post without a long wait.
    QZCommonLib::CriticalSection::Guard guard(queueLock_);
    firedEvents_.push_back(record);
}

bool AbstractSinglePlayScene::isQueueEmpty() {
    QZCommonLib::CriticalSection::Guard guard(queueLock_);
    return firedEvents_.empty();
}

// Takes the oldest record, opens its scene if it has one, and settles the card's cost. Returns
// true only when a window was opened; false can mean an empty queue or a record used up without a
// scene.
bool AbstractSinglePlayScene::processEventQueue() {
    FiredEventRecord record;
    {
        // The record is copied out and the lock dropped at the end of this block, so that building
        // the scene does not hold up threads that post.
        QZCommonLib::CriticalSection::Guard guard(queueLock_);
        if (firedEvents_.empty()) return false;
        record = firedEvents_.front();
        firedEvents_.pop_front();
    }
    // Sounds stop for every record taken, even one that opens no scene.
    if (QZCommonLib::SoundEffect* bank = QZCommonLib::SoundEffect::applicationBank()) bank->stopAll();

    // Kinds 0 and 1 are card cut-ins, looked up by card id; kind 2 is a scripted event, looked up
    // by its number.
    const bool cutIn = record.kind == 0 || record.kind == 1;
    QZCommonLib::AbstractScene* scene = nullptr;
    // A card with a negative effect time shows no scene, yet its cost is still committed below.
    if (session_ != nullptr && cutIn && record.card != nullptr && record.card->getEffectTime() >= 0) {
        EventSceneData* event = session_->findEventBySource(record.card->getId());
        // The session is asked to accept the start only once an event is found, so a record
        // without one makes no such request.
        if (event != nullptr && session_->acceptSceneStart()) scene = buildScenarioScene(record, *event);
    } else if (session_ != nullptr && record.kind == 2 && record.eventNumber != 0) {
        EventSceneData* event = session_->findEventBySequence(record.eventNumber);
        if (event != nullptr && session_->acceptSceneStart()) scene = buildScenarioScene(record, *event);
    }
    if (scene != nullptr) {
        QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
        if (framework == nullptr || framework->layer(0) == nullptr) {
            // With no layer to take it over, the scene is still owned here and must be deleted;
            // the null then makes the method return false.
            delete scene;
            scene = nullptr;
        } else {
            openWindow(cutIn ? Window::cardCutIn : Window::scriptEvent, scene);
        }
    }
    // Only a card cut-in reserved its card's cost; a scripted event's card
    // is a placeholder nobody reserved.
    if (session_ != nullptr && cutIn && record.card != nullptr && record.unit != nullptr)
        session_->getDeckOf(record.unit).commitMpCost(record.card);
    return scene != nullptr;
}

// ---------------------------------------------------------------- the head-up panels

void AbstractSinglePlayScene::buildHud() {
    loadTextTable(errorTexts_, kErrorTextsName, kErrorKeywords);
    OrdinaryScene::enter();
    // Made once and kept when the HUD is built again. It must exist before the map builders run,
    // as they pass it on.
    if (hudTexture_ == nullptr && QZCommonLib::AbstractDX9Wrapper::instance() != nullptr) {
        QZCommonLib::createTextureFromResource(QZCommonLib::AbstractDX9Wrapper::getDevice(), kHudTextureName,
                                               D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                               D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &hudTexture_);
    }
    {
        // The region table lives only to the end of this block, so a builder must copy what it
        // needs and keep no reference to it.
        const std::unique_ptr<SpriteRegionTable> table = loadSpriteRegionTable(kSpriteTableName);
        buildInformationConsole(*table);
        buildWholeMap();
        buildMiniMap(*table);
        buildTimePanel(*table);
        buildCameraIcon(*table);
        buildQuitButton(*table);
        buildUnitWindow(*table);
        buildPilotEventPanel();
        buildHpGauges(*table);
    }
    if (session_ != nullptr) {
        // Selected first, so that the camera is given the unit at index 0.
        session_->selectUnitByIndex(0);
        unitCamera_.setUnit(session_->getSelectedUnit());
    }
    buildAiDebugWindow();
}

// The panels of later work: each step builds its panel when it exists.
void AbstractSinglePlayScene::buildInformationConsole(const SpriteRegionTable&) {}
void AbstractSinglePlayScene::buildTimePanel(const SpriteRegionTable&) {}
void AbstractSinglePlayScene::buildCameraIcon(const SpriteRegionTable&) {}
void AbstractSinglePlayScene::buildQuitButton(const SpriteRegionTable&) {}
void AbstractSinglePlayScene::buildUnitWindow(const SpriteRegionTable&) {}
void AbstractSinglePlayScene::buildPilotEventPanel() {}
void AbstractSinglePlayScene::buildHpGauges(const SpriteRegionTable&) {}
void AbstractSinglePlayScene::buildAiDebugWindow() {}
// Called by cardSceneEnded; a derived scene overrides these two to show the card.
void AbstractSinglePlayScene::reportOwnCardUsed(int32_t, int32_t) {}
void AbstractSinglePlayScene::reportEnemyCardRevealed(int32_t, int32_t) {}

// ---------------------------------------------------------------- the maps

void AbstractSinglePlayScene::buildWholeMap() {
    // Without the framework wholeMap_ stays as it was; the other map methods test it for null.
    if (QZCommonLib::AbstractDX9Wrapper::instance() == nullptr) return;
    delete wholeMap_;
    wholeMap_ = new WholeMap(hudTexture_);
}

void AbstractSinglePlayScene::buildMiniMap(const SpriteRegionTable& table) {
    // Deleting the old map lets the HUD be built more than once without a leak.
    delete miniMap_;
    miniMap_ = new MiniMap(hudTexture_, table);
    miniMap_->addActionListener(this);
}

void AbstractSinglePlayScene::updateMaps(float dt) {
    if (wholeMap_ == nullptr) return;
    wholeMap_->update(dt);
    // The scale is 0 until the map knows the back buffer.
    if (wholeMap_->getScaleX() == 0 || wholeMap_->getScaleY() == 0) return;
    // Centre and scales are taken over together and only when both scales are nonzero, because
    // screenToMap divides by them.
    mapOrigin_ = wholeMap_->getMapCentre();
    mapScaleX_ = wholeMap_->getScaleX();
    mapScaleY_ = wholeMap_->getScaleY();
}

void AbstractSinglePlayScene::composeMaps() {
    if (wholeMap_ == nullptr) return;
    // Composed first, since the mini map is then handed the texture that this step fills.
    wholeMap_->composeMap();
    if (miniMap_ == nullptr) return;
    miniMap_->setMapTexture(wholeMap_->getMapTexture());
    miniMap_->setViewCentre(0, 0, 0);
}

void AbstractSinglePlayScene::bindMapsToSession() {
    if (session_ == nullptr) return;
    const QZCommonLib::HeightMap* field = session_->getHeightMap();
    // The mini map needs the width of the field to place units, so it is left alone while the
    // session has no height map.
    if (miniMap_ != nullptr && field != nullptr) miniMap_->setMapSize(field->fieldWidth());
    if (wholeMap_ != nullptr) wholeMap_->setGameInformation(session_);
}

// ---------------------------------------------------------------- handlers

void AbstractSinglePlayScene::post(MailedEvent::Kind kind, int32_t value) {
    // May run on the logic thread, so it only stores the event; the handlers open windows and
    // belong to the thread that calls update.
    QZCommonLib::CriticalSection::Guard guard(mailLock_);
    mail_.push_back(MailedEvent{kind, value});
}

void AbstractSinglePlayScene::deliverMail() {
    std::deque<MailedEvent> mail;
    {
        QZCommonLib::CriticalSection::Guard guard(mailLock_);
        // Swapping empties the queue in one short step, and the handlers run without the lock. An
        // event posted meanwhile waits for the next update, and the order of posting is kept.
        mail.swap(mail_);
    }
    for (const MailedEvent& event : mail) {
        switch (event.kind) {
        case MailedEvent::gameOver:
            onGameOver(GameOverEvent{event.value});
            break;
        case MailedEvent::benchEnd:
            onBenchEnd(BenchEndEvent{event.value != 0});
            break;
        case MailedEvent::problem:
            onProblem(ProblemEvent{event.value});
            break;
        }
    }
}

void AbstractSinglePlayScene::onEvent(const GameOverEvent& event) { post(MailedEvent::gameOver, event.result); }
// The mail carries one integer, so the flag travels as 1 or 0 and deliverMail turns it back with a
// test against 0.
void AbstractSinglePlayScene::onEvent(const BenchEndEvent& event) { post(MailedEvent::benchEnd, event.ended ? 1 : 0); }
void AbstractSinglePlayScene::onEvent(const ProblemEvent& event) { post(MailedEvent::problem, event.code); }

// These four records are passed on directly, without the mail queue, so their handlers run on the
// caller's thread.
void AbstractSinglePlayScene::notify(const BattleResultNotifyParam& record) { onBattleResult(record); }
void AbstractSinglePlayScene::notify(const GameResultNotifyParam& record) { onGameResult(record); }
void AbstractSinglePlayScene::notify(const ErrorNotifyParam& record) { onError(record); }
void AbstractSinglePlayScene::notify(const ScenarioSceneNotifyParam& record) { onScenarioSceneEnd(record); }

void AbstractSinglePlayScene::onGameOver(const GameOverEvent& event) {
    // Result 2 opens the window with 1 and any other result with 0.
    openGameEndWindow(event.result == 2 ? 1 : 0);
    setHudVisible(false);
}

void AbstractSinglePlayScene::onBattleResult(const BattleResultNotifyParam& record) {
    // A false value is ignored here and in the two handlers below, so the battle screen stays.
    if (record.value) openGameResultWindow();
}

void AbstractSinglePlayScene::onGameResult(const GameResultNotifyParam& record) {
    if (record.value) endBattleScreen();
}

void AbstractSinglePlayScene::onError(const ErrorNotifyParam& record) {
    if (record.value) endBattleScreen();
}

void AbstractSinglePlayScene::onBenchEnd(const BenchEndEvent& event) {
    if (event.ended) endBattleScreen();
}

void AbstractSinglePlayScene::onProblem(const ProblemEvent& event) {
    // Codes other than the five in kErrorKeywords are dropped before anything is hidden or
    // stopped.
    if (event.code < 0 || event.code > 4) return;
    setHudVisible(false);
    if (session_ != nullptr) session_->markBenchmarkStopped();
    const auto text = errorTexts_.find(event.code);
    // A code without a loaded text still gets its window, with an empty message, so the player is
    // not left without a way on.
    auto* window = new ErrorWindow(text != errorTexts_.end() ? text->second : std::string());
    // For code 1 this scene does not observe the window, so closing it does not reach onError and
    // does not end the battle.
    if (event.code != 1) window->attach(static_cast<QZCommonLib::ITemplateObserver<ErrorNotifyParam>*>(this));
    openWindow(Window::error, window);
}

void AbstractSinglePlayScene::cardSceneEnded(int32_t side, int32_t deckIndex, int32_t code) {
    // The selected unit's side decides whose card it was. With no session or no selected unit, the
    // card is reported as the enemy's.
    ICommandUnit* selected = session_ != nullptr ? session_->getSelectedUnit() : nullptr;
    if (selected != nullptr && selected->getSide() == side) reportOwnCardUsed(deckIndex, code);
    else reportEnemyCardRevealed(deckIndex, code);
}

// The game end and result windows are not built yet: their steps open none.
void AbstractSinglePlayScene::openGameEndWindow(int32_t) {}
void AbstractSinglePlayScene::openGameResultWindow() {}

// ---------------------------------------------------------------- faces that do nothing here

void AbstractSinglePlayScene::valueChanged(QZCommonLib::IListValue*, int) {}
void AbstractSinglePlayScene::actionPerformed(const QZCommonLib::QZActionEvent&) {}

// ---------------------------------------------------------------- input

void AbstractSinglePlayScene::keyPressed(const QZCommonLib::QZKeyEvent* event) {
    // The camera and the components both get the event, the camera first; neither can keep it from
    // the other.
    unitCamera_.keyPressed(event);
    OrdinaryScene::keyPressed(event);
}

void AbstractSinglePlayScene::keyReleased(const QZCommonLib::QZKeyEvent* event) { OrdinaryScene::keyReleased(event); }

void AbstractSinglePlayScene::mousePressed(const QZCommonLib::QZMouseEvent* event) {
    unitCamera_.mousePressed(event);
    OrdinaryScene::mousePressed(event);
}

void AbstractSinglePlayScene::mouseDragged(const QZCommonLib::QZMouseEvent* event) {
    unitCamera_.mouseDragged(event);
    OrdinaryScene::mouseDragged(event);
}

void AbstractSinglePlayScene::mouseMoved(const QZCommonLib::QZMouseEvent* event) {
    OrdinaryScene::mouseMoved(event);
    // Stored by value, because the pointer need not stay valid after this call.
    lastMouseMove_ = *event;
}

void AbstractSinglePlayScene::mouseReleased(const QZCommonLib::QZMouseEvent* event) {
    OrdinaryScene::mouseReleased(event);
}

// ---------------------------------------------------------------- coordinates

D3DXVECTOR3 AbstractSinglePlayScene::screenToMap(float x, float y) const {
    // The vertical axis is flipped, as screen y grows downward and map y upward. With the origin
    // at (400, 300) and both scales 2, the screen point (500, 200) becomes (50, 50).
    return D3DXVECTOR3((x - mapOrigin_.x) / mapScaleX_, (mapOrigin_.z - y) / mapScaleY_, 0);
}

D3DXVECTOR3 AbstractSinglePlayScene::mapToWorld(float mapX, float mapY) const {
    const QZCommonLib::HeightMap* field = session_ != nullptr ? session_->getHeightMap() : nullptr;
    // Without a field there is no size to scale by, so the world origin is returned.
    if (field == nullptr) return D3DXVECTOR3(0, 0, 0);
    const float size = field->fieldWidth();
    // 512 map units span the width of the field, and map y becomes world z: on a field 2048 wide,
    // map x 64 gives world x 256. The height is left at 0, not read from the field.
    return D3DXVECTOR3(size * mapX / 512, 0, size * mapY / 512);
}
