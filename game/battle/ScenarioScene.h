// The scene that plays one fired event: a scripted event of the benchmark
// script, or a card's cut-in. The battle scene builds it from a record of its
// event queue and puts it on screen layer 0 (a cut-in as a screen of its own,
// a scripted event beside the battle scene). It keeps a copy of the event's
// commands and a clock of its own, and runs every command once the clock has
// reached its time, in script order. To its scripted actors it is the game
// information: it answers with its own actors and object list and forwards
// the map, the selection, groups and decks to the session.
//
// While it exists the battle logic is held: from enter (the session's counted
// stopAndWait) to its destruction (resetRunFlags). It ends when its command
// list is empty (setFinished), or by finish (the END command, the quit
// overlay), which tells its observers and pops the top screen of layer 0.
//
// Main thread only.
#pragma once

#include "commonlib/base/AutoTermination.h"
#include "commonlib/base/ITemplateSubject.h"
#include "commonlib/framework/AbstractCamera.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "commonlib/3Denv/Draw3DEnvironment.h"
#include "game/app/NullScene.h"
#include "game/battle/EventSceneCommand.h"
#include "game/battle/IGameInformation.h"
#include "game/battle/IPictureEventHandler.h"
#include "game/battle/ScenarioSceneNotifyParam.h"

#include <d3dx9math.h>

#include <cstdint>
#include <vector>

namespace QZCommonLib {
class OndemandSceneCache;
}
class EventSceneData;
class GameSession;
class IScenarioSceneHost;
struct ScenarioSceneBenchmarkNotifyParam;

class ScenarioScene : public NullScene,
                      public IGameInformation,
                      public QZCommonLib::IAutoTermination,
                      public QZCommonLib::ITemplateSubject<ScenarioSceneNotifyParam>,
                      public QZCommonLib::ITemplateObserver<ScenarioSceneBenchmarkNotifyParam> {
public:
    // owner, session and event are not owned and outlive the scene;
    // environment (the 3D screen's renderer) and sceneCache may be null.
    // Copies the event's commands; with a depth-of-field pass in the
    // environment, focuses it at the configured focus value.
    ScenarioScene(IScenarioSceneHost* owner, GameSession* session, QZCommonLib::Draw3DEnvironment* environment,
                  QZCommonLib::OndemandSceneCache* sceneCache, const FiredEventRecord& request,
                  const EventSceneData* event);
    // Hands the battle screen its draw targets back, deletes the actors and what the
    // object list holds, stops every sound and releases the logic.
    ~ScenarioScene() override;

    // ------------------------------------------------------------ the scene

    // The owner's camera copied; a card request's cut-in commands appended;
    // the renderer pointed at this scene's objects; the clock at 0; the
    // battle logic held.
    void enter() override;
    // The clock, the sound listener and the motion clock advance; the due
    // commands run; unless that ended the scene, the actors, the camera, the
    // object list and the renderer's surroundings are updated.
    void update(float dt) override;

    // Runs every due command in vector order and erases it; with no command
    // left the scene is finished. On the 2D battle screen only SCORE, GAME,
    // END and the ANIM commands the 2D screen can show run; the others stay.
    void runDueCommands();
    // Tells the observers how the request ended and asks the framework to
    // pop the top screen of layer 0.
    virtual void finish(const EventSceneCommand& command);
    // finish has run: nothing of the scene is updated any more.
    bool hasEnded() const { return ended_; }

    // Script positions are relative to the origin (the session's event home
    // position).
    void setOrigin(float x, float y, float z) { origin_ = {x, y, z}; }
    D3DXVECTOR3 toWorld(float x, float y, float z) const { return D3DXVECTOR3(x, y, z) + origin_; }
    D3DXVECTOR3 toWorldPosition(float x, float y, float z) const { return toWorld(x, y, z); }

    // ------------------------------------------------------------ SOUND, SCORE, GAME and END

    // Loads the sound file the text names (once) and plays it, not placed.
    virtual void playSound(const EventSceneCommand& command);
    // The int part of args[0] added to the player's side.
    virtual void addScore(const EventSceneCommand& command);
    // Sub-kind 0 wins, 1 loses (at the trigger time of a TIME event).
    virtual void gameOver(const EventSceneCommand& command);
    // The run's score and grade from the benchmark counters, the benchmark
    // stopped, the scene finished.
    virtual void onEnd(const EventSceneCommand& command);

    // The quit overlay: the benchmark stopped without a score, the scene
    // finished.
    void notify(const ScenarioSceneBenchmarkNotifyParam& record) override;

    // ------------------------------------------------------------ the game information

    QZCommonLib::HeightMap* getHeightMap() override;
    ICommandUnit* getSelectedUnit() override;
    UnitList& getPlayerUnits() override { return none_; }
    UnitList& getAllUnits() override { return allActors_; }
    UnitList& getSide1Units() override { return side1Actors_; }
    UnitList& getSide0Units() override { return side0Actors_; }
    UnitList& getNeutralUnits() override { return none_; }
    UnitList& getFriendUnits(ICommandUnit* unit) override;
    UnitList& getEnemyUnits(ICommandUnit* unit) override;
    QZCommonLib::AutonomousObjectList* getObjectList() override { return &objects_; }
    std::vector<ICardEffectObject*>& getLogicEffectList() override { return noEffects_; }
    UnitList& getSide1CardActors() override { return none_; }
    UnitList& getSide0CardActors() override { return none_; }
    SightedEnemyMemory* getOwnSightMemory(ICommandUnit*) override { return nullptr; }
    SightedEnemyMemory* getEnemySightMemory(ICommandUnit*) override { return nullptr; }
    int32_t countDestroyedGroupMates(ICommandUnit* unit) override;
    void printInfo(const char*, uint32_t) override {}
    void postInfo(const char*, uint32_t) override {}
    int32_t getPlayerSide() override { return 0; }
    PlatoonInfo* getPlayerPlatoon() override { return nullptr; }
    PlatoonInfo* getPlatoonOf(ICommandUnit*) override { return nullptr; }
    int32_t getOpposingGroup(int32_t group) override;
    // The scene holds the logic itself; its actors' holds do nothing.
    void stopAndWait() override {}
    void resetRunFlags() override {}
    float getElapsedTime() override { return 0.0f; }
    float getTimeLimit() override { return 500.0f; }
    float getRemainingTime() override { return 0.0f; }
    CardDeck& getDeckOf(ICommandUnit* unit) override;
    int32_t getState() override { return 1; }
    int32_t getBattleResult() override { return 0; }
    int32_t getSideResult(int32_t) override { return 0; }
    bool reservedFlagA() override { return true; }
    bool reservedFlagB() override { return false; }
    bool isQuitLocked() override { return false; }
    bool isAutoCardUse() override { return false; }
    bool isPointGainFrozen() override { return false; }
    const void* reservedPointerC() override { return nullptr; }
    void onUnitsRelocated() override {}
    // The actors fight in the battle's weather.
    int32_t getWeatherKind() override;
    float getWeatherStrength() override;

protected:
    // ------------------------------------------------------------ the commands of later steps

    // ANIM and ANIM_T (fade, pilot cut-in, card zoom, overlay), CAMERA, UNIT
    // and EFFECT commands, each run once when due; the screenplay camera's
    // motion each frame. The scene's own forms do nothing yet.
    virtual void runAnimCommand(const EventSceneCommand& command);
    virtual void runCameraCommand(const EventSceneCommand& command);
    virtual void runUnitCommand(const EventSceneCommand& command);
    virtual void runEffectCommand(const EventSceneCommand& command);
    virtual void updateCamera(float dt);

    // The kind's operation; nothing for a kind that has none.
    void dispatch(const EventSceneCommand& command);
    // Whether the battle screen can show the command (the 2D screen shows
    // only some).
    static bool runsOnBattleMode(const EventSceneCommand& command, int battleMode);

    IScenarioSceneHost* owner_;
    QZCommonLib::OndemandSceneCache* sceneCache_;
    GameSession* session_;
    QZCommonLib::Draw3DEnvironment* environment_;
    // The screenplay camera: the sound listener while the scene runs.
    QZCommonLib::AbstractCamera camera_;
    std::vector<EventSceneCommand> commands_;
    const EventSceneData* event_;
    // Every actor (owned), and the scripted actors of each side (also in
    // allActors_, in the object list and among the shadow casters).
    UnitList allActors_;
    UnitList side0Actors_, side1Actors_;
    QZCommonLib::AutonomousObjectList objects_{2000};
    QZCommonLib::Draw3DEnvironment::ShadowCasterSet shadowCasters_;
    float clock_ = 0.0f;
    FiredEventRecord request_;
    D3DXVECTOR3 origin_{0, 0, 0};

private:
    UnitList none_;
    std::vector<ICardEffectObject*> noEffects_;
    bool holding_ = false;  // the logic is held from enter to destruction
    bool ended_ = false;
};
