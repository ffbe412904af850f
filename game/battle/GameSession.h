// The running battle: the units of both sides, their platoons and decks, the
// sides' sighted-enemy memories, the battle's self-updating objects, the
// session's running card effects, the time limit and the state. Its logic
// runs on a thread of its own (run, started and joined by the battle scene);
// every pass measures the time since the last and runs one tick. Units,
// cards, bullets, cameras and scenes ask it about the battle through
// IGameInformation. It announces the end of the battle with GameOverEvent and
// BenchEndEvent, and hands the events to play to the battle scene.
//
// Threads: the logic thread runs run() and everything tick() calls. The main
// thread updates the scenes, queues card commands, holds and releases the
// logic, calls changeState and reads the lists.
//
// Events are fired on the thread that decides: GameOverEvent from the tick
// (the time limit, annihilation) on the logic thread, or from changeState on
// the main thread; BenchEndEvent from changeState. Every listener may run on
// the logic thread and must only record the event for the main thread.
//
// Lock order inside a tick, each released before the next is taken:
// sessionLock; requestLock; the card-effect lock; the time keeper's lock;
// updateLock. The runnable lock is held around each whole pass, so a stop
// request never cuts a tick off.
#pragma once

#include "commonlib/base/AbstractRunnable.h"
#include "commonlib/base/CriticalSection.h"
#include "commonlib/base/QZAnyEventNotifire.h"
#include "commonlib/base/SharedSemaphore.h"
#include "commonlib/framework/AutonomousObjectList.h"
#include "game/battle/BenchEndEvent.h"
#include "game/battle/CardRequests.h"
#include "game/battle/EventSceneData.h"
#include "game/battle/IGameInformation.h"
#include "game/battle/IPictureEventHandler.h"
#include "game/battle/ProblemEvent.h"
#include "game/cards/CardDeck.h"
#include "game/units/DropPoint.h"
#include "game/units/SightedEnemyMemory.h"

#include <d3dx9math.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace QZCommonLib {
class HeightMap;
class OndemandSceneCache;
}  // namespace QZCommonLib
class CommandUnit;
class GameSettings;
class IGameSettings;
class UnitIndex;
struct VantorSpec;

class GameSession : public IGameInformation,
                    public QZCommonLib::AbstractRunnable,
                    public QZCommonLib::QZAnyEventNotifire<ProblemEvent>,
                    public QZCommonLib::QZAnyEventNotifire<BenchEndEvent> {
public:
    // State codes.
    static constexpr int32_t kIdle = 0, kRunning = 1, kStopped = 2, kOver = 4;

    // sceneCache: not owned; the models of the session's units come from it.
    // Clears the shot-event listener and zeroes the benchmark's counters.
    explicit GameSession(QZCommonLib::OndemandSceneCache* sceneCache);
    // Deletes the field and whatever the battle still owns, then releases the
    // effects' shared art. Main thread, after the logic thread has been joined.
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // ------------------------------------------------------------ the game information

    QZCommonLib::HeightMap* getHeightMap() override { return heightMap.get(); }
    ICommandUnit* getSelectedUnit() override { return selectedUnit.load(); }
    UnitList& getPlayerUnits() override { return playerUnits; }
    UnitList& getAllUnits() override { return allUnits; }
    UnitList& getSide1Units() override { return side1Units; }
    UnitList& getSide0Units() override { return side0Units; }
    UnitList& getNeutralUnits() override { return neutralUnits; }
    UnitList& getFriendUnits(ICommandUnit* unit) override;
    UnitList& getEnemyUnits(ICommandUnit* unit) override;
    QZCommonLib::AutonomousObjectList* getObjectList() override { return &objects; }
    std::vector<ICardEffectObject*>& getLogicEffectList() override { return logicEffects; }
    UnitList& getSide1CardActors() override { return side1CardActors; }
    UnitList& getSide0CardActors() override { return side0CardActors; }
    SightedEnemyMemory* getOwnSightMemory(ICommandUnit* unit) override;
    SightedEnemyMemory* getEnemySightMemory(ICommandUnit* unit) override;
    int32_t countDestroyedGroupMates(ICommandUnit* unit) override;
    QZCommonLib::CriticalSection* getSightMemoryLock() override { return &sightLock; }
    // Through the current information console, when there is one.
    void printInfo(const char* text, uint32_t colour) override;
    void postInfo(const char* text, uint32_t colour) override;
    int32_t getPlayerSide() override { return playerSide; }
    PlatoonInfo* getPlayerPlatoon() override { return playerPlatoon; }
    PlatoonInfo* getPlatoonOf(ICommandUnit* unit) override;
    int32_t getOpposingGroup(int32_t group) override;
    // Holds the logic thread: returns once the logic has stopped ticking, or
    // at once while no logic thread runs (a thread started later begins held).
    // Holds nest: each needs its own resetRunFlags. Never from a listener of
    // the session's events, which run under sessionLock.
    void stopAndWait() override;
    // Releases one hold; the logic ticks again once no hold is left.
    void resetRunFlags() override;
    float getElapsedTime() override { return elapsed.load(); }
    float getTimeLimit() override { return timeLimit; }
    float getRemainingTime() override;
    // An empty deck for a group without one.
    CardDeck& getDeckOf(ICommandUnit* unit) override;
    int32_t getState() override { return state.load(); }
    int32_t getBattleResult() override { return result.load(); }
    // A new juggler owned by the caller (the platoon).
    AbstractCommandCardJuggler* createCardJuggler(int32_t group, int32_t count) override;
    // The final score of that side's result record, built with coin 0.
    int32_t getSideResult(int32_t side) override;
    bool reservedFlagB() override { return true; }
    bool isQuitLocked() override { return false; }
    bool isAutoCardUse() override { return true; }
    const void* reservedPointerC() override { return nullptr; }
    int32_t getWeatherKind() override { return weatherKind; }
    float getWeatherStrength() override { return weatherStrength; }

    // ------------------------------------------------------------ the session's own

    int32_t getPauseMode() { return pauseMode.load(); }
    // 0 run; 1 run one more tick, then pause; 2 paused.
    void setPauseMode(int32_t mode) { pauseMode.store(mode); }
    // The active enemy seen at the smallest angle from direction (unit
    // length) from origin; null when none lies less than 90 degrees off it.
    virtual ICommandUnit* pickEnemyInDirection(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction);
    // The tick's sweep over events: a due TIME event, or a DESTROY event
    // once its share of a side's units is down, is posted to the battle
    // scene as a scripted event and marked fired (GameSessionSweep.cpp).
    void sweepEventRecords();
    // The first event of that source number (a card's cut-in script) or
    // sequence number (the benchmark script); null when there is none.
    EventSceneData* findEventBySource(int32_t number);
    EventSceneData* findEventBySequence(int32_t number);
    // A card use the player ordered: the group's deck decides whether it may.
    virtual void applyCardCommand(const CardCommand& record);
    // One tick of the battle logic; false when the logic is held.
    virtual bool tick(float dt);
    QZCommonLib::OndemandSceneCache* getSceneCache() { return sceneCache; }
    // The player platoon's member of that entry index becomes the selected
    // unit when it exists and is active.
    void selectUnitByIndex(int32_t index);
    // The player platoon's centroid; null without a player platoon.
    const D3DXVECTOR3* getPlayerPlatoonCentre();
    UnitList& getSideUnits(int32_t side) { return unitsOfSide(side); }
    // The other side's list, the neutral list for any side but 0 and 1.
    UnitList& getOpposingUnits(int32_t side);
    // The first unit of that group and entry index, or null.
    ICommandUnit* findUnit(int32_t group, int32_t entryIndex);
    int32_t getEnemySide() { return playerSide != 1 ? 1 : 0; }
    // While running, marks the battle held by an event scene, which keeps the
    // tick from ending the battle; answers whether it is held. The battle
    // scene starts a scenario scene only on true.
    bool acceptSceneStart();
    PlatoonInfo* getPlatoon(int32_t group);
    // Each appends a copy under requestLock; the tick takes one of each.
    void queueCardCommand(const CardCommand& record);
    void queueCardApply(const CardApplyRequest& record);
    // To the picture handler, when one is set.
    void postFiredEvent(const FiredEventRecord& record);
    // The logic has stopped ticking for a hold.
    bool isStopAcknowledged() { return stopAcknowledged.load(); }
    void markBenchmarkStopped() { state.store(kStopped); }
    void setSideScore(int32_t side, float value);
    void addSideScore(int32_t side, float value);
    // A scenario command's state change (main thread): 1 the player's side
    // wins, 2 it loses (both end the battle with GameOverEvent), 4 the
    // benchmark stopped (BenchEndEvent); hasTime sets the battle time the
    // change imposes, kept for later calls. Only a running battle changes.
    void changeState(int32_t code, bool hasTime, float time);
    int32_t getRequestedState() { return requestedState.load(); }
    // Under sessionLock: the time limit or annihilation end a running battle.
    virtual void battleEnd();
    void fillTitleConditions(uint16_t* flags, bool won);
    // Clears noUnitBelowHalf once a unit of the player's side is at half of
    // its hit points or less.
    virtual void watchHalfHealth();
    D3DXVECTOR3 getEventHomePosition() const { return homePosition; }
    // The battle scene's event queue (not owned); null for none.
    void setPictureHandler(IPictureEventHandler* handler) { pictureHandler.store(handler); }

    // ------------------------------------------------------------ set-up and tear-down

    // Main thread, once, before the logic thread starts: the battlefield, the
    // time limit and map values, the platoons and decks of both sides, a unit
    // for every deck line (side 0 first, each at the next drop point of its
    // side), the pairing of the groups, the events (the card cut-in scripts'
    // first), the player's units and the effect resources. A group and deck
    // count that differ, or a side that runs out of drop points, is shown in
    // a box and the set-up goes on. Throws the card cut-in readers' errors,
    // and std::runtime_error for a battlefield that cannot be opened or a
    // deck line whose unit the unit table lacks.
    void setUp(GameSettings& settings, int32_t side);
    // A unit of the line at the drop point, on the ground, with its model and
    // its command (platoon may be null).
    CommandUnit* spawnUnit(CardDeckEntry& entry, const DropPoint& point, int32_t side, PlatoonInfo* platoon);
    // The line's passive cards, then the actors and events of the card
    // cut-in scripts of its pilot and item cards.
    void prepareDeckLine(CardDeck& deck, int32_t entryIndex, int32_t side);
    // The actor templates of the card's cut-in script: a UNIT Set line of an
    // actor number from 50 to 99 names a unit kind for each side. A script
    // no pack holds has none. Throws std::runtime_error "カンマが無い" (cp932)
    // for a missing comma, and the scanner's error for a missing number.
    void spawnCardEffectActors(CardDeck& deck, int32_t cardNumber, int32_t side);
    // Main thread, after the logic thread has been joined: state stopped, no
    // units, actors or card effects. The field, platoons, decks and events
    // stay until the session goes.
    void tearDown();

    // The logic thread's body: ticks until the stop request. It leaves the
    // battle's contents and the music alone: they own device resources, so
    // the battle scene ends them on the main thread after the join.
    void run() override;

protected:
    // An accepted card cut-in line: the template of actor number for the
    // card's side. Scripted actors are not built yet: it makes none.
    virtual void addCardEffectActor(const VantorSpec& spec, int32_t number, int32_t cardNumber, int32_t side);

    // The second step of the tick: the ground and the spacing of the units.
    void spaceUnits();
    // Under sessionLock: a pending hold is acknowledged; answers whether the
    // logic is held.
    bool acknowledgeHold();

    std::atomic<int32_t> pauseMode{0};
    SemaphoreHolder updateLock;
    SemaphoreHolder requestLock;
    QZCommonLib::OndemandSceneCache* sceneCache;
    std::unique_ptr<QZCommonLib::HeightMap> heightMap;
    int32_t playerSide = 0;
    // Every unit in creation order (owned); a unit's number is its place.
    UnitList allUnits;
    UnitList playerUnits;
    UnitList side0Units, side1Units;
    UnitList neutralUnits;
    // The actors of the card cut-in scripts (owned).
    UnitList side1CardActors, side0CardActors;
    // Side 0's, then side 1's.
    SightedEnemyMemory sightMemory[2];
    QZCommonLib::AutonomousObjectList objects{2000};
    // The running card effects (owned).
    std::vector<ICardEffectObject*> logicEffects;
    std::map<int32_t, std::shared_ptr<PlatoonInfo>> platoons;
    std::map<int32_t, int32_t> opposingGroup;
    // Copies of the data set's decks, attached to their groups' platoons.
    std::map<int32_t, CardDeck> decks;
    // What getDeckOf answers for a group without a deck: no lines.
    CardDeck emptyDeck;
    PlatoonInfo* playerPlatoon = nullptr;
    std::atomic<ICommandUnit*> selectedUnit{nullptr};
    // The hold: holds asked for, and whether the logic has stopped for them.
    int32_t holdCount = 0;
    std::atomic<bool> stopAcknowledged{false};
    std::atomic<IPictureEventHandler*> pictureHandler{nullptr};
    std::deque<CardCommand> cardCommands;
    std::deque<CardApplyRequest> applyRequests;
    float timeLimit = 500.0f;
    std::atomic<float> elapsed{0.0f};
    std::atomic<int32_t> state{kIdle};
    std::atomic<int32_t> result{0};
    float sideScore[2] = {};
    std::atomic<int32_t> requestedState{0};
    bool timeOverride = false;
    float timeOverrideValue = 500.0f;
    // The benchmark script's events and those of the card cut-in scripts.
    std::vector<EventSceneData> events;
    D3DXVECTOR3 homePosition{0, 0, 0};
    int32_t weatherKind = 0;
    float weatherStrength = 0;
    QZCommonLib::CriticalSection sessionLock;
    bool eventSceneHold = false;
    std::atomic<bool> noUnitBelowHalf{true};
    // Guards the sight memories against the cards and screens that read them.
    QZCommonLib::CriticalSection sightLock;
    // Set while run() runs, under sessionLock; the hold waits on holdChanged.
    bool logicRunning = false;
    CONDITION_VARIABLE holdChanged = CONDITION_VARIABLE_INIT;
    // The units by unit number, from the set-up to the tear-down.
    std::unique_ptr<UnitIndex> unitIndex;
    // The events whose DESTROY range was reported as one that never fires.
    std::set<const void*> badRangeEvents;

private:
    // The set-up's steps: the platoons of each group and deck pair, the units
    // of a side's decks, the stand-ins' models cached, the player's platoon
    // and units.
    void makePlatoons(IGameSettings& settings);
    void spawnSide(IGameSettings& settings, int32_t side);
    void warmUpModels();
    void choosePlayerUnits(IGameSettings& settings);
    // With sessionLock held: the end of the battle with code 1 or 2.
    void endBattle(int32_t code);
    // With sessionLock held: elapsed grows by dt while running, up to the limit.
    void advanceElapsed(float dt);
};
