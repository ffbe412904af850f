// The base of the two battle screens (3D battlefield and top-down map). The
// main window builds one, binds it to the battle session and pushes it as a
// new screen on layer 0. From then on it is the main thread's window onto the
// battle: it holds the logic thread's record, builds and owns the head-up
// panels and the unit camera, answers the session's events with the game
// end, result and error windows or by ending its screen, and turns the fired
// events that the logic thread queues into scenario scenes.
//
// Threads: the session calls postEvent and isQueueEmpty on the logic thread
// and may fire its events there (the time limit); everything else runs on
// the main thread. An event listener only posts {event, value} into a locked
// mailbox; the scene's next update acts on the mailbox in posting order, so
// no window or layer is touched on the logic thread.
//
// Ending: the result and error windows' answers and BenchEndEvent tell the
// scene's observers and request one pop of layer 0, which deletes the whole
// battle screen (the scene, the overlay and any scenario scene added to it)
// and resumes the main window.
#pragma once

#include "commonlib/base/CriticalSection.h"
#include "commonlib/base/ITemplateSubject.h"
#include "commonlib/base/QZAnyEventNotifire.h"
#include "commonlib/base/RunnableThread.h"
#include "commonlib/gui/IActionListener.h"
#include "commonlib/gui/IListValue.h"
#include "commonlib/gui/QZMouseEvent.h"
#include "game/app/OrdinaryScene.h"
#include "game/battle/BenchEndEvent.h"
#include "game/battle/GameOverEvent.h"
#include "game/battle/IPictureEventHandler.h"
#include "game/battle/IScenarioSceneHost.h"
#include "game/battle/ProblemEvent.h"
#include "game/screens/TextTable.h"
#include "game/screens/WindowNotifyParams.h"
#include "game/units/UnitCamera.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace QZCommonLib {
class AbstractScene;
class Draw3DEnvironment;
}  // namespace QZCommonLib
class AIDebugWindow;
class CameraIcon;
class ChatConsole;
class CNumberPanel;
class EventSceneData;
class GameSession;
class HPGauge;
class MiniMap;
class PilotEventPanel;
class QuitButton;
class SpriteRegionTable;
class TimePanel;
class UnitWindow;
class WholeMap;
struct ScenarioSceneNotifyParam;

// What the battle scene tells its observers when it ends itself: always true.
struct SinglePlaySceneNotifyParam {
    bool value;
};

class AbstractSinglePlayScene : public OrdinaryScene,
                                public QZCommonLib::IListSelectionValueChangeListener,
                                public QZCommonLib::IActionListener,
                                public IPictureEventHandler,
                                public IScenarioSceneHost,
                                public QZCommonLib::ITemplateObserver<BattleResultNotifyParam>,
                                public QZCommonLib::ITemplateObserver<GameResultNotifyParam>,
                                public QZCommonLib::ITemplateObserver<ErrorNotifyParam>,
                                public QZCommonLib::ITemplateObserver<ScenarioSceneNotifyParam>,
                                public QZCommonLib::ITemplateSubject<SinglePlaySceneNotifyParam>,
                                public QZCommonLib::IQZAnyEventListener<GameOverEvent>,
                                public QZCommonLib::IQZAnyEventListener<BenchEndEvent>,
                                public QZCommonLib::IQZAnyEventListener<ProblemEvent> {
public:
    // Unbound; the unit camera (70 degrees, 4/3, near 0.5, far 1000) is the
    // scene's camera and the current render camera. With BattleMode 2 the
    // image viewers and layout buffers give their textures back.
    AbstractSinglePlayScene();
    // Joins a logic thread still running, leaves the session's notifiers,
    // clears the current render camera when it is the unit camera, deletes
    // the frame-count panel and the HUD texture, and with BattleMode 2 has
    // the menu textures reloaded. The screens' destructors run first.
    ~AbstractSinglePlayScene() override;
    AbstractSinglePlayScene(const AbstractSinglePlayScene&) = delete;
    AbstractSinglePlayScene& operator=(const AbstractSinglePlayScene&) = delete;

    // ------------------------------------------------------------ binding

    // Leaves a session bound before, then registers the scene's ProblemEvent,
    // GameOverEvent and BenchEndEvent listeners and the application's
    // GameOverEvent listener with the session (not owned; may be null).
    void bindSession(GameSession* session);
    GameSession* getSession() const { return session_; }

    // ------------------------------------------------------------ the scene

    // Acts on the mailbox in posting order, then runs updateBattle.
    void update(float dt) final;
    void suspend() override {}
    void resume() override {}
    void draw() override {}

    // The screen's own per-frame work, after the mailbox (nothing here).
    virtual void updateBattle(float dt);
    // The renderer's draw targets become the battle's own again; a scenario
    // scene calls it when it goes. The base has none.
    void restoreBattleDrawTargets() override {}
    // A scenario scene's camera starts from the unit camera.
    const QZCommonLib::AbstractCamera& getViewCamera() override { return unitCamera_; }
    // Shows or hides the head-up panels; the quit button only while the
    // battle does not lock quitting.
    virtual void setHudVisible(bool visible);

    // ------------------------------------------------------------ fired events

    // Logic thread; under the queue lock.
    void postEvent(const FiredEventRecord& record) override;
    bool isQueueEmpty() override;
    // Takes at most one record and plays it: a card cut-in becomes a new
    // screen on layer 0, a scripted event a scene beside the battle scene.
    // The MP cost of a card cut-in's card is committed to its user's deck,
    // once, whether a scene was made or not. True when a scene was made.
    // The screens call it at the end of every draw.
    bool processEventQueue();

    // ------------------------------------------------------------ the head-up panels

    // The error texts, the free camera's enter, the HUD texture, the sprite
    // table, the panels in order, the table deleted, the player's unit of
    // deck index 0 selected and followed, the AI debug window.
    virtual void buildHud();

    // ------------------------------------------------------------ handlers

    // From the session's notifiers: each only posts to the mailbox.
    void onEvent(const GameOverEvent& event) override;
    void onEvent(const BenchEndEvent& event) override;
    void onEvent(const ProblemEvent& event) override;
    // From the windows and scenario scenes (main thread).
    void notify(const BattleResultNotifyParam& record) override;
    void notify(const GameResultNotifyParam& record) override;
    void notify(const ErrorNotifyParam& record) override;
    void notify(const ScenarioSceneNotifyParam& record) override;

    // The actions, on the main thread. Result 2 opens the game end window
    // with flag 1, any other result with flag 0; the HUD is hidden.
    void onGameOver(const GameOverEvent& event);
    // Opens the game result window.
    void onBattleResult(const BattleResultNotifyParam& record);
    // These three end the battle screen (see the file comment).
    void onGameResult(const GameResultNotifyParam& record);
    void onError(const ErrorNotifyParam& record);
    void onBenchEnd(const BenchEndEvent& event);
    // Codes 0 to 4: the HUD hidden, the battle stopped, the error window with
    // that code's text on layer 2. Its answer ends the battle screen, except
    // for code 1. Other codes do nothing.
    void onProblem(const ProblemEvent& event);
    // A card's scene ended: passes the record's side, deck index and code to
    // cardSceneEnded.
    void onScenarioSceneEnd(const ScenarioSceneNotifyParam& record);
    // The unit window's own-side panel hears of (deck index, code) when the
    // side is the selected unit's, else its opposing-side panel.
    void cardSceneEnded(int32_t side, int32_t deckIndex, int32_t code);

    // ------------------------------------------------------------ faces that do nothing here

    void valueChanged(QZCommonLib::IListValue* source, int index) override;
    void actionPerformed(const QZCommonLib::QZActionEvent& event) override;

    // ------------------------------------------------------------ input

    // Each runs the unit camera's operation where it has one, then the free
    // camera's (OrdinaryScene).
    void keyPressed(const QZCommonLib::QZKeyEvent* event) override;
    void keyReleased(const QZCommonLib::QZKeyEvent* event) override;
    void mousePressed(const QZCommonLib::QZMouseEvent* event) override;
    void mouseDragged(const QZCommonLib::QZMouseEvent* event) override;
    // Also keeps a copy of the event as the last mouse move.
    void mouseMoved(const QZCommonLib::QZMouseEvent* event) override;
    void mouseReleased(const QZCommonLib::QZMouseEvent* event) override;

    // ------------------------------------------------------------ coordinates

    // A screen point on the whole-battle map: ((x - o.x) / sx, (o.z - y) / sy, 0).
    D3DXVECTOR3 screenToMap(float x, float y) const;
    // A map point (0 to 512 across) in the world: (s mx / 512, 0, s my / 512)
    // with s the field's width; the origin without a field.
    D3DXVECTOR3 mapToWorld(float mapX, float mapY) const;

    UnitCamera& getUnitCamera() { return unitCamera_; }
    const QZCommonLib::QZMouseEvent& getLastMouseMove() const { return lastMouseMove_; }

    static constexpr const char* kHudTextureName = "Resource\\MenuData\\Combatting\\w_battle.dds";
    static constexpr const char* kSpriteTableName = "Resource\\MenuData\\Combatting\\w_battle.csv";
    static constexpr const char* kErrorTextsName = "Resource\\MenuData\\Combatting\\errorMessage.csv";

protected:
    // ------------------------------------------------------------ named steps

    // The scenario scene that plays the event: built on the session, the
    // renderer, the session's scene cache and the record, given the event
    // home position, with this scene's ScenarioSceneNotifyParam observer
    // attached. Null for none; processEventQueue places it. Its body and
    // onScenarioSceneEnd's live in AbstractSinglePlaySceneScenario.cpp, by
    // the scenario scene they need.
    virtual QZCommonLib::AbstractScene* buildScenarioScene(const FiredEventRecord& record, EventSceneData& event);
    // The game end window (flag 1 for result 2) opened through the window
    // flow with this scene's BattleResultNotifyParam observer attached.
    virtual void openGameEndWindow(int32_t flag);
    // The game result window opened through the window flow with this
    // scene's GameResultNotifyParam observer attached.
    virtual void openGameResultWindow();

    // The panels of buildHud, in its order (the table is deleted after them).
    virtual void buildInformationConsole(const SpriteRegionTable& table);
    virtual void buildWholeMap();
    virtual void buildMiniMap(const SpriteRegionTable& table);
    virtual void buildTimePanel(const SpriteRegionTable& table);
    virtual void buildCameraIcon(const SpriteRegionTable& table);
    virtual void buildQuitButton(const SpriteRegionTable& table);
    virtual void buildUnitWindow(const SpriteRegionTable& table);
    virtual void buildPilotEventPanel();
    virtual void buildHpGauges(const SpriteRegionTable& table);
    // After the panels and the unit selection.
    virtual void buildAiDebugWindow();

    // The unit window's own-side panel (deck index, code) and opposing-side
    // panel (deck index, code) hear of a card's scene.
    virtual void reportOwnCardUsed(int32_t deckIndex, int32_t code);
    virtual void reportEnemyCardRevealed(int32_t deckIndex, int32_t code);

    // ------------------------------------------------------------ the maps

    // Every frame: the whole-battle map's layout, whose centre and scale
    // become the map origin and scale that screenToMap reads.
    void updateMaps(float dt);
    // Every frame: the whole map's composition; the minimap gets its texture
    // and the field origin as its view centre.
    void composeMaps();
    // Entering the battle: the minimap gets the field size of the session's
    // height map, the whole map the session.
    void bindMapsToSession();

    // ------------------------------------------------------------ for the screens

    // Starts the session's logic on the thread record (entering the screen).
    bool startLogicThread();
    // Asks the session's logic to stop and waits for its thread; at once when
    // none runs. The screens' destructors call it before deleting panels.
    void stopLogicThread();
    // Tells the observers, then requests the pop of layer 0 that deletes the
    // battle screen; once. Without a framework layer the scene is marked
    // finished instead.
    void endBattleScreen();

    // ------------------------------------------------------------ members

    QZCommonLib::RunnableThread logicThread_;
    GameSession* session_ = nullptr;
    IDirect3DTexture9* hudTexture_ = nullptr;  // owned
    ChatConsole* informationConsole_ = nullptr;
    QZCommonLib::Draw3DEnvironment* renderer_ = nullptr;  // the 3D screen's; null in 2D
    MiniMap* miniMap_ = nullptr;
    WholeMap* wholeMap_ = nullptr;
    TimePanel* timePanel_ = nullptr;
    CameraIcon* cameraIcon_ = nullptr;
    QuitButton* quitButton_ = nullptr;
    QZCommonLib::QZMouseEvent lastMouseMove_{};
    PilotEventPanel* pilotEventPanel_ = nullptr;
    UnitCamera unitCamera_;
    int32_t markedDeckIndex_ = -1;  // no deck index, so the 2D screen's first update marks
    QZCommonLib::CriticalSection queueLock_;
    std::deque<FiredEventRecord> firedEvents_;  // under queueLock_
    std::vector<HPGauge*> ownGauges_;
    std::vector<HPGauge*> opposingGauges_;
    float cameraSwitchTimer_ = 0;
    CNumberPanel* frameCountPanel_ = nullptr;  // owned
    TextTable errorTexts_;
    AIDebugWindow* aiDebugWindow_ = nullptr;
    UnitWindow* unitWindow_ = nullptr;
    // The whole-battle map's origin and scale factors that screenToMap uses.
    D3DXVECTOR3 mapOrigin_{0, 0, 0};
    float mapScaleX_ = 1;
    float mapScaleY_ = 1;

private:
    // One event a listener heard, kept for the main thread.
    struct MailedEvent {
        enum Kind { gameOver, benchEnd, problem } kind;
        int32_t value;
    };
    void post(MailedEvent::Kind kind, int32_t value);
    void deliverMail();
    // Leaves every notifier of the bound session.
    void leaveSession();

    QZCommonLib::CriticalSection mailLock_;
    std::deque<MailedEvent> mail_;  // under mailLock_
    bool battleMode2_;
    bool ending_ = false;
};
