// The running battle as units, cards, card effects, bullets, cameras, panels
// and scenes see it. The battle session and the scenario scene (which answers
// for its scripted actors and forwards the rest to the session) implement it.
//
// Threads: every answer reads the implementer's members without a lock. The
// unit lists, platoons, decks and events change only while a battle is set up
// or torn down, so either thread may read them during the battle; the logic
// effect list is the logic thread's alone.
#pragma once

#include "commonlib/base/QZAnyEventNotifire.h"
#include "commonlib/field/IMapHandler.h"
#include "game/app/SharedCursorsAndFactories.h"
#include "game/battle/GameOverEvent.h"

#include <cstdint>
#include <vector>

namespace QZCommonLib {
class AutonomousObjectList;
}
class AbstractCommandCardJuggler;
class CardDeck;
class ICardEffectObject;
class ICommandUnit;
class PlatoonInfo;
class SightedEnemyMemory;

class IGameInformation : public QZCommonLib::IMapHandler, public QZCommonLib::QZAnyEventNotifire<GameOverEvent> {
public:
    // Owned by the implementer, in spawn order; callers read them and never
    // keep them beyond the battle.
    using UnitList = std::vector<ICommandUnit*>;

    ~IGameInformation() override = default;

    // ------------------------------------------------------------ units

    QZCommonLib::HeightMap* getHeightMap() override = 0;
    // The player's selected unit, or null.
    virtual ICommandUnit* getSelectedUnit() = 0;
    // The player platoon's four members by deck index; entries may be null.
    virtual UnitList& getPlayerUnits() = 0;
    virtual UnitList& getAllUnits() = 0;
    virtual UnitList& getSide1Units() = 0;
    virtual UnitList& getSide0Units() = 0;
    // Empty in this system.
    virtual UnitList& getNeutralUnits() = 0;
    // The list of the unit's side (or of the other side); the neutral list
    // for a side that is neither 0 nor 1.
    virtual UnitList& getFriendUnits(ICommandUnit* unit) = 0;
    virtual UnitList& getEnemyUnits(ICommandUnit* unit) = 0;
    // The list of side 1 or side 0, the neutral list for any other side.
    UnitList& unitsOfSide(int32_t side) {
        return side == 1 ? getSide1Units() : side == 0 ? getSide0Units() : getNeutralUnits();
    }

    // ------------------------------------------------------------ objects and effects

    // The battle's self-updating objects (bullets and effects).
    virtual QZCommonLib::AutonomousObjectList* getObjectList() = 0;
    // The card effects run by the battle logic (logic thread only). Whoever
    // appends an effect hands its ownership to the implementer.
    virtual std::vector<ICardEffectObject*>& getLogicEffectList() = 0;
    virtual UnitList& getSide1CardActors() = 0;
    virtual UnitList& getSide0CardActors() = 0;

    // ------------------------------------------------------------ sight and platoons

    // The memory of the unit's own side (side 1 for side 1, else side 0), and
    // that of the other side.
    virtual SightedEnemyMemory* getOwnSightMemory(ICommandUnit* unit) = 0;
    virtual SightedEnemyMemory* getEnemySightMemory(ICommandUnit* unit) = 0;
    // Inactive units of the unit's side in the unit's group (the unit itself
    // counts when inactive).
    virtual int32_t countDestroyedGroupMates(ICommandUnit* unit) = 0;
    // Held around each platoon's tick: the global card-effect lock (null
    // outside the battle objects' lifetime).
    virtual QZCommonLib::CriticalSection* getCardEffectLock() { return ::getCardEffectLock(); }
    // The session's lock held around the sight memories' ticks and reads;
    // null for none.
    virtual QZCommonLib::CriticalSection* getSightMemoryLock() { return nullptr; }

    // ------------------------------------------------------------ information console

    // Appends a line (cp932) in an ARGB colour; main thread.
    virtual void printInfo(const char* text, uint32_t colour) = 0;
    // Queues a copy of the line: the form for the logic thread.
    virtual void postInfo(const char* text, uint32_t colour) = 0;

    // ------------------------------------------------------------ sides, platoons and decks

    virtual int32_t getPlayerSide() = 0;
    virtual PlatoonInfo* getPlayerPlatoon() = 0;
    // The platoon of the unit's group, or null.
    virtual PlatoonInfo* getPlatoonOf(ICommandUnit* unit) = 0;
    // The other side's group paired with it; 0 for an unknown group.
    virtual int32_t getOpposingGroup(int32_t group) = 0;

    // ------------------------------------------------------------ the logic thread and time

    // Holds the logic thread, and releases the hold.
    virtual void stopAndWait() = 0;
    virtual void resetRunFlags() = 0;
    // Seconds since the battle started; the limit; limit minus elapsed, never
    // below 0.
    virtual float getElapsedTime() = 0;
    virtual float getTimeLimit() = 0;
    virtual float getRemainingTime() = 0;
    // The deck of the unit's group; an empty deck for an unknown group.
    virtual CardDeck& getDeckOf(ICommandUnit* unit) = 0;
    // 0 idle, 1 running, 2 benchmark stopped, 4 game over.
    virtual int32_t getState() = 0;
    // 0 while undecided, then the game-over event's result: 1 when the
    // player's side has won, 2 when it has lost.
    virtual int32_t getBattleResult() = 0;
    // A new juggler of count members, owned by the caller (the platoon).
    virtual AbstractCommandCardJuggler* createCardJuggler(int32_t group, int32_t count) {
        static_cast<void>(group);
        static_cast<void>(count);
        return nullptr;
    }
    // The final score of that side's result record.
    virtual int32_t getSideResult(int32_t side) = 0;

    // ------------------------------------------------------------ flags

    // The texts of the unit window's and result window's two name lines, or
    // null for none.
    virtual const void* reservedPointerA() { return nullptr; }
    virtual const void* reservedPointerB(int32_t index) {
        static_cast<void>(index);
        return nullptr;
    }
    virtual bool reservedFlagA() { return true; }
    virtual bool reservedFlagB() = 0;
    // The battle screen hides its quit button while true.
    virtual bool isQuitLocked() = 0;
    // The opponent uses its cards by itself while true.
    virtual bool isAutoCardUse() = 0;
    // A platoon made while true neither gains points nor ticks its effects.
    virtual bool isPointGainFrozen() { return false; }
    virtual const void* reservedPointerC() = 0;
    // Called by the card processes that move units, after moving them.
    virtual void onUnitsRelocated() {}

    // ------------------------------------------------------------ weather

    // The map settings' weather: kind 1 rain, 3 snow (1, 2 and 3 lower the
    // hit chances and the land speed), and its strength.
    virtual int32_t getWeatherKind() = 0;
    virtual float getWeatherStrength() = 0;
};
