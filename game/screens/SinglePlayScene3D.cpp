/*
 * Runs the 3D battle screen: open binds a new scene to the session and pushes it, enter builds the
 * view and starts the logic thread, and updateBattle and draw then advance and render it. The unit
 * camera decides which unit is shown, and updateBattle makes the session's selected unit match it.
 * The renderer works on the session's field and object list and on this scene's set of shadow
 * casters, and stays null when there is no height map. The destructor stops the logic thread
 * before it empties the session.
 */
#include "game/screens/SinglePlayScene3D.h"

#include "commonlib/3Denv/DepthOfField.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/gui/QZTextMenu.h"
#include "commonlib/gui/TextConsole.h"
#include "commonlib/layout/CGuiParts.h"
#include "commonlib/layout/CObjDrawManager.h"
#include "commonlib/maths/ViewFrustum.h"
#include "commonlib/models/TimeKeeper.h"
#include "commonlib/render/CDofParameterManager.h"
#include "commonlib/sound/BackgroundMusic.h"
#include "commonlib/sound/SoundEffect.h"
#include "game/app/Application.h"
#include "game/app/Preference.h"
#include "game/battle/BenchmarkScore.h"
#include "game/battle/GameSession.h"
#include "game/battle/ScenarioBenchmarkScene.h"
#include "game/screens/CNumberPanel.h"
#include "game/screens/WindowFlow.h"
#include "game/units/CommandUnit.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/UnitCameraInfo.h"
#include "game/units/VantorObject3D.h"

#include <windows.h>

namespace {

// The item order is the shadow mode itself: getShadowMode returns the selected index, so
// kShadowsOff must stay the index of the last item.
constexpr const char* kShadowMapItems = "ShadowMap On\nShadowMap View\nShadowMap Off";
constexpr int32_t kShadowsOff = 2;
constexpr int32_t kBenchmarkStoppedRequest = 4;
// The five-digit counter of frames, spaced one pixel, in digit style 0.
constexpr int kCounterDigits = 5, kCounterSpacing = 1, kCounterStyle = 0;

QZCommonLib::BackgroundMusic* music() {
    QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    return framework != nullptr ? framework->getBGMPlayer() : nullptr;
}

UnitCameraInfo* cameraWorkOf(ICommandUnit* unit) { return unit != nullptr ? unit->getCameraInfo() : nullptr; }

}  // namespace

SinglePlayScene3D::SinglePlayScene3D() = default;

SinglePlayScene3D* SinglePlayScene3D::open(GameSession& session) {
    auto* scene = new SinglePlayScene3D();
    scene->bindSession(&session);
    // The session keeps a bare pointer to the scene; the destructor clears it again.
    session.setPictureHandler(scene);
    const QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
    // Checked before openWindow, because without the layer that call deletes the scene and the
    // pointer must not be handed out.
    const bool placed = framework != nullptr && framework->layer(windowFlow(Window::battle).layer) != nullptr;
    openWindow(Window::battle, scene);
    return placed ? scene : nullptr;
}

SinglePlayScene3D::~SinglePlayScene3D() {
    removeHeadUpPanels();
    if (shadowMapMenu_ != nullptr) removeComponent(shadowMapMenu_);
    if (QZCommonLib::TextConsole* console = Application::getDebugConsole()) removeComponent(console);
    // Everything below frees or empties what the logic thread works with, so the thread has to be
    // gone first.
    stopLogicThread();
    if (session_ != nullptr) session_->setPictureHandler(nullptr);
    // The battle's units and effects own device resources: they go here, on
    // the main thread, once the logic thread is gone.
    if (session_ != nullptr) session_->tearDown();
    if (QZCommonLib::BackgroundMusic* player = music()) player->stop();
    removeAndDeleteGauges();
    if (shadowMapMenu_ != nullptr) {
        // Items 0 and 1 both have shadows on, so either is stored as enabled. The menu must be
        // read before it is deleted.
        if (Preference* preference = Application::getPreference())
            preference->setShadowMapEnable(shadowMapMenu_->getSelected() <= 1);
        delete shadowMapMenu_;
    }
    deleteHeadUpPanels();
    // The renderer was given the address of shadowCasters_, so it goes before the set is cleared.
    delete renderer_;
    renderer_ = nullptr;
    shadowCasters_.clear();
}

// ---------------------------------------------------------------- entering

void SinglePlayScene3D::enter() {
    // Builds the HUD and the renderer, so it precedes the minimap's size and the start of the
    // logic thread.
    setUpBattle();
    if (session_ != nullptr && session_->getHeightMap() != nullptr)
        setMiniMapSize(session_->getHeightMap()->fieldWidth());
    if (QZCommonLib::BackgroundMusic* player = music()) player->play(kBattleMusic, true);
    if (!startLogicThread()) {
        // Without its logic the battle would stand still for ever.
        MessageBoxA(nullptr, "The battle's logic thread could not be started.", "Error", MB_OK);
        // Only a request: the rest of enter still runs, and the screen must be usable until the
        // pop is carried out.
        if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance())
            framework->layerRequestPop(0);
    }
    addGauges();
    bindWholeMap();
    if (QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance()) {
        framework->endLoadingCursor();
        if (IDirect3DDevice9* device = QZCommonLib::AbstractDX9Wrapper::getDevice()) device->ShowCursor(TRUE);
    }
}

void SinglePlayScene3D::setUpBattle() {
    buildHud();
    Preference* preference = Application::getPreference();
    const bool shadows = preference != nullptr && preference->isShadowMapEnable();
    shadowMapMenu_ = new QZCommonLib::QZTextMenu(620, 0, kShadowMapItems);
    shadowMapMenu_->backgroundColor = 0x805050F0;
    shadowMapMenu_->setSelected(shadows ? 0 : kShadowsOff);
    // Fills the set whose address the renderer receives below.
    addShadowCasters();
    // From here on renderer_ may stay null; update, draw and the camera icon each test for it.
    if (session_ == nullptr || session_->getHeightMap() == nullptr) return;
    const bool simpleWater = preference != nullptr && preference->getBattleMode() == 2;
    renderer_ = new QZCommonLib::Draw3DEnvironment(camera_, &shadowCasters_, session_->getHeightMap(),
                                                   session_->getObjectList(), {simpleWater, shadows, true});
    if (preference != nullptr && preference->isDepthOfField()) renderer_->setDepthOfField(true);
    renderer_->setWeather(session_->getWeatherKind(), static_cast<int>(session_->getWeatherStrength()));
    if (UnitCameraInfo* work = cameraWorkOf(session_->getSelectedUnit())) {
        // The stored mode wins over the unit's own, which is kept only when there are no settings.
        // Both fields get the same value, so the camera starts in the mode it would return to.
        const int32_t mode = preference != nullptr ? preference->getBeginCameraMode() : work->mode;
        work->mode = mode;
        work->returnMode = mode;
        work->restartRequested = false;
    }
}

void SinglePlayScene3D::addShadowCasters() {
    if (session_ == nullptr) return;
    // The set holds addresses of faces inside the units, so its entries are valid only as long as
    // the session keeps those units.
    for (ICommandUnit* unit : session_->getAllUnits()) shadowCasters_.insert(&unit->getShadowFace());
}

void SinglePlayScene3D::entered() {
    auto* overlay = new ScenarioBenchmarkScene(kOverlayLayout);
    int x = 0, y = 0;
    // A group without parts places the counter as a missing group does.
    const QZCommonLib::CMapRender::Group* place = overlay->findLayoutElement("nb@00");
    // The position is read while the scene still holds the overlay; openWindow takes it over at
    // the end.
    if (place != nullptr && !place->empty()) {
        x = place->front()->part()->x;
        y = place->front()->part()->y;
    }
    // Entering again replaces the counter. It leaves the component list before it is deleted, so
    // the list never holds a dead pointer.
    if (frameCountPanel_ != nullptr) {
        removeComponent(frameCountPanel_);
        delete frameCountPanel_;
    }
    frameCountPanel_ = new CNumberPanel(x, y, kCounterDigits, kCounterSpacing, kCounterStyle, false, 0);
    addComponent(frameCountPanel_);
    openWindow(Window::benchmarkOverlay, overlay);
}

// ---------------------------------------------------------------- each frame

void SinglePlayScene3D::updateBattle(float dt) {
    updateHeadUpPanels(dt);
    // The first update's dt holds the set-up time: it only arms the timer.
    if (cameraSwitchTimer_ == 0.0f) {
        cameraSwitchTimer_ = 0.001f;
        return;
    }
    benchmarkElapsedSeconds += dt;
    cameraSwitchTimer_ += dt;
    if (cameraSwitchTimer_ > kCameraSwitchSeconds) {
        // Subtracting keeps the overshoot: 14.998 plus a dt of 0.016 gives 15.014, and the next
        // period starts at 0.014. A very long dt still causes one switch per update, with the rest
        // left for the next.
        cameraSwitchTimer_ -= kCameraSwitchSeconds;
        followNextGroupUnit();
    }
    if (session_ == nullptr) return;
    if (session_->getSelectedUnit() != nullptr) {
        // The camera leads and the selection follows. Code that selects another unit must also
        // switch the camera, as onUnitWindow does, or this line undoes the selection on the next
        // update.
        if (ICommandUnit* followed = unitCamera_.getUnit()) session_->selectUnitByIndex(followed->getDeckIndex());
        unitCamera_.update(dt);
    }
    // Sound is heard from the camera, so this comes after the camera has moved for this frame.
    QZCommonLib::SoundEffect::setListener(&unitCamera_);
    if (UnitCameraInfo* work = cameraWorkOf(session_->getSelectedUnit())) showChosenCameraMode(work->returnMode);
    // Every unit's camera work advances, not just the followed one's.
    for (ICommandUnit* unit : session_->getAllUnits()) unit->updateCameraWork(dt);
    if (renderer_ != nullptr) renderer_->update(dt);
}

void SinglePlayScene3D::followNextGroupUnit() {
    ICommandUnit* followed = unitCamera_.getUnit();
    if (followed == nullptr || session_ == nullptr) return;
    int32_t next = followed->getDeckIndex() + 1;
    // Deck indices run from 0 to 3 within a group, so after 3 comes 0. If the group has no unit at
    // the next index, the camera stays where it is.
    if (next == 4) next = 0;
    if (ICommandUnit* unit = session_->findUnit(followed->getGroup(), next)) unitCamera_.switchUnit(unit, true);
}

void SinglePlayScene3D::draw() {
    // A stop request ends the draw before the frame is counted.
    if (session_ != nullptr && session_->isStopRequested()) return;
    if (session_ != nullptr) showRemainingTime(session_->getRemainingTime());
    // The logic thread's animation time waits while the models change detail.
    QZCommonLib::TimeKeeper* clock = QZCommonLib::TimeKeeper::getInstance();
    clock->setPaused(true);
    // Detail is chosen with the same camera that renders the field, so it has to be settled before
    // renderField.
    switchModelDetail(unitCamera_);
    clock->setPaused(false);
    // The panel shows the count before this frame is added, so the first counted frame shows 0.
    if (frameCountPanel_ != nullptr) frameCountPanel_->setValue(benchmarkFrameCount);
    benchmarkFrameCount += 1;
    // Comes after the increment on purpose of the count: such a frame is counted but neither
    // rendered nor followed by event handling.
    if (session_ != nullptr && session_->getRequestedState() == kBenchmarkStoppedRequest) return;
    renderField(getShadowMode());
    drawBattleMaps();
    // Queued events are handled after the field and maps are drawn; both early returns above skip
    // this.
    processEventQueue();
}

void SinglePlayScene3D::renderField(int32_t shadowMode) {
    if (renderer_ != nullptr) renderer_->render(&unitCamera_, shadowMode);
}

int32_t SinglePlayScene3D::detailModeFor(const QZCommonLib::ViewFrustum& frustum, const D3DXVECTOR3& eye,
                                         const D3DXVECTOR3& centre, float radius) {
    // The radius matters only for visibility. The distance is measured to the centre, and the
    // limit is inclusive: a visible unit exactly 200 away gets 2, one at 201 gets 1.
    if (!frustum.containsSphere(centre, radius)) return 0;
    const D3DXVECTOR3 offset = centre - eye;
    return D3DXVec3Length(&offset) <= kNearDetailDistance ? 2 : 1;
}

void SinglePlayScene3D::switchModelDetail(const QZCommonLib::AbstractCamera& camera) {
    if (session_ == nullptr) return;
    for (ICommandUnit* unit : session_->getAllUnits()) {
        auto* commanded = dynamic_cast<CommandUnit*>(unit);
        // dynamic_cast turns null or a different type into null, so units without a model of this
        // kind are passed over.
        auto* model = commanded != nullptr ? dynamic_cast<VantorObject3D*>(commanded->getModel()) : nullptr;
        if (model == nullptr) continue;
        // The shadow caster's position and radius serve as the unit's bounding sphere for the
        // visibility test.
        const QZCommonLib::ShadowCaster& caster = unit->getShadowFace();
        float centre[3];
        caster.position(centre);
        model->setDetailMode(detailModeFor(camera.getFrustum(), camera.getEye(),
                                           D3DXVECTOR3(centre[0], centre[1], centre[2]), caster.radius()));
    }
}

int32_t SinglePlayScene3D::getShadowMode() const {
    // Without a menu the answer is "off", so this can be called before setUpBattle.
    return shadowMapMenu_ != nullptr ? shadowMapMenu_->getSelected() : kShadowsOff;
}

void SinglePlayScene3D::resume() { restoreBattleDrawTargets(); }

void SinglePlayScene3D::restoreBattleDrawTargets() {
    // Hands the renderer the battle's object list and casters again; resume relies on this when
    // the scene returns to the top.
    if (renderer_ != nullptr && session_ != nullptr) renderer_->setDrawTargets(session_->getObjectList(), &shadowCasters_);
}

// ---------------------------------------------------------------- actions

void SinglePlayScene3D::actionPerformed(const QZCommonLib::QZActionEvent& event) {
    // The handlers run only for a source that hudActionOf recognises; its version in this class
    // answers none for every component.
    switch (hudActionOf(event.source)) {
    case HudAction::cameraIcon: onCameraIcon(); break;
    case HudAction::quitButton: onQuitButton(); break;
    case HudAction::unitWindow: onUnitWindow(); break;
    case HudAction::none: break;
    }
}

void SinglePlayScene3D::onCameraIcon() {
    ICommandUnit* selected = session_ != nullptr ? session_->getSelectedUnit() : nullptr;
    unitCamera_.switchUnit(selected, true);
    QZCommonLib::DepthOfField* depthOfField = renderer_ != nullptr ? renderer_->getDepthOfField() : nullptr;
    if (depthOfField == nullptr) return;
    const UnitCameraInfo* work = cameraWorkOf(selected);
    // Mode 7 is treated as the close-up; it is read from returnMode, the mode chosen by the user,
    // not the one momentarily running.
    const bool closeUp = work != nullptr && work->returnMode == 7;
    // Two pairs of modes, by shader support: a close-up takes 2 with pixel shader 3 and 0 without,
    // any other view 3 or 1.
    if (depthOfField->isPixelShader3()) depthOfField->setMode(closeUp ? 2 : 3);
    else depthOfField->setMode(closeUp ? 0 : 1);
    const float focus = QZCommonLib::CDofParameterManager::getInstance()->getF();
    // A close-up gets a range from 6 to the manager's focus value; otherwise both ends are that
    // value.
    depthOfField->setFocusRange(closeUp ? 6.0f : focus, focus);
}

void SinglePlayScene3D::onQuitButton() {
    ICommandUnit* selected = session_ != nullptr ? session_->getSelectedUnit() : nullptr;
    Preference* preference = Application::getPreference();
    // Stores returnMode, which setUpBattle reads back as the starting camera mode of a later
    // battle.
    if (const UnitCameraInfo* work = cameraWorkOf(selected); work != nullptr && preference != nullptr)
        preference->setBeginCameraMode(work->returnMode);
    // The session is marked before the screen ends, while the scene is still bound to it.
    if (session_ != nullptr) session_->markBenchmarkStopped();
    endBattleScreen();
}

void SinglePlayScene3D::onUnitWindow() {
    int32_t index = 0, slot = 0;
    // index and slot are meaningful only when the call returns true.
    if (session_ == nullptr || !activePlayerColumn(index, slot)) return;
    if (slot == 0) {
        ICommandUnit* selected = session_->getSelectedUnit();
        const IGameInformation::UnitList& players = session_->getSideUnits(session_->getPlayerSide());
        // Ignores the unit already selected, an index outside the player's list and a unit that is
        // not active. The range tests stand before the indexing, so a bad index never reaches the
        // vector.
        if (selected == nullptr || index == selected->getDeckIndex() || index < 0 ||
            index >= static_cast<int32_t>(players.size()) || !players[static_cast<size_t>(index)]->isActive())
            return;
        session_->selectUnitByIndex(index);
        // The camera must switch along with the selection, because updateBattle copies the
        // camera's unit back into the session.
        unitCamera_.switchUnit(session_->getSelectedUnit(), true);
    } else if (slot >= 1 && slot <= 3) {
        PlatoonInfo* platoon = session_->getPlayerPlatoon();
        ICommandUnit* first = platoon != nullptr && platoon->getMemberCount() > 0 ? platoon->getMember(0) : nullptr;
        // The command is queued, not carried out here. It names the group of the platoon's first
        // member, then the column and the card slot, so an empty platoon queues nothing.
        if (first != nullptr) session_->queueCardCommand(CardCommand{first->getGroup(), index, slot});
    }
}

// ---------------------------------------------------------------- the head-up panels of later work

SinglePlayScene3D::HudAction SinglePlayScene3D::hudActionOf(const QZCommonLib::QZComponent*) { return HudAction::none; }
// Answering false leaves both outputs untouched and makes onUnitWindow return at once.
bool SinglePlayScene3D::activePlayerColumn(int32_t&, int32_t&) { return false; }
// These steps are virtual and already called at their places in enter, updateBattle and draw, so
// an override takes effect without changes to those methods.
void SinglePlayScene3D::updateHeadUpPanels(float) {}
void SinglePlayScene3D::showChosenCameraMode(int32_t) {}
void SinglePlayScene3D::showRemainingTime(float) {}
void SinglePlayScene3D::setMiniMapSize(float) {}
void SinglePlayScene3D::bindWholeMap() {}
void SinglePlayScene3D::drawBattleMaps() {}
void SinglePlayScene3D::addGauges() {}
// The destructor calls these last three, so they are not virtual: during destruction a derived
// class's version could no longer be reached.
void SinglePlayScene3D::removeHeadUpPanels() {}
void SinglePlayScene3D::removeAndDeleteGauges() {}
void SinglePlayScene3D::deleteHeadUpPanels() {}
