// The session's lifetime, its logic thread, the tick, the end of the battle,
// the requests and the hold.
#include "game/battle/GameSession.h"

#include "commonlib/base/RunnableThread.h"
#include "commonlib/field/HeightMap.h"
#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/models/TimeKeeper.h"
#include "game/3DEffect/MuzzleShareResource.h"
#include "game/3DEffect/PowderMagazine.h"
#include "game/3DEffect/UnitExplosionResource.h"
#include "game/battle/BattleResultRecord.h"
#include "game/battle/BenchmarkScore.h"
#include "game/cards/CardEffectObjectList.h"
#include "game/cards/ICardEffectObject.h"
#include "game/cards/ICardExecuter.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/ShotEventRecorder.h"
#include "game/units/UnitIndex.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The distance is measured in three dimensions, so a difference in height counts towards it too.
constexpr float kUnitSpacing = 12.0f;
// Closer than this two units have no direction between them.
constexpr float kSameSpot = 1e-6f;

// Flips at every spacing pass, so that no unit is always pushed first.
std::atomic<bool> spacingForward{false};

// A semaphore has no owning thread, so taking the same one again inside body waits for ever.
// Nothing that runs under requestLock, such as applyCardCommand, may therefore call
// queueCardCommand or queueCardApply.
template <class Body>
void withSemaphore(SharedSemaphore* semaphore, Body body) {
    SharedSemaphoreGuard guard(semaphore);
    body();
}

}  // namespace

GameSession::GameSession(QZCommonLib::OndemandSceneCache* sceneCache)
    : updateLock(sharedSemaphoreCreate(1, 1, nullptr)),
      requestLock(sharedSemaphoreCreate(1, 1, nullptr)),
      sceneCache(sceneCache),
      sightMemory{SightedEnemyMemory(this), SightedEnemyMemory(this)} {
    setShotEventListener(nullptr);
    benchmarkFrameCount = 0;
    benchmarkElapsedSeconds = 0.0f;
}

GameSession::~GameSession() {
    heightMap.reset();
    // The units and effects go before the effects' art.
    tearDown();
    // Without the store nothing of the battle's art was ever loaded.
    if (PowderMagazine* store = PowderMagazine::existing()) {
        store->releaseAll();
        MuzzleShareResource::getInstance()->unload();
        UnitExplosionResource::getInstance()->release();
    }
}

// ------------------------------------------------------------ the logic thread

void GameSession::run() {
    {
        QZCommonLib::CriticalSection::Guard guard(sessionLock);
        state.store(kRunning);
        logicRunning = true;
    }
    DWORD last = timeGetTime();
    while (!isStopRequested()) {
        QZCommonLib::RunnableThread::yield();
        Sleep(8);
        QZCommonLib::CriticalSection::Guard guard(runnableLock());
        const DWORD now = timeGetTime();
        // The millisecond count wraps after 49 days; the difference does not.
        const float dt = static_cast<float>(static_cast<uint32_t>(now - last)) * 0.001f;
        // Runs before the pause test, so that a stopAndWait caller is answered even while the
        // session is paused and tick is not called.
        acknowledgeHold();
        int32_t mode = pauseMode.load();
        if (mode != 2) {
            // The exchange writes 2 only if the mode is still 1, so a mode set by another thread
            // since the load is not overwritten. This pass still ticks, because the local mode was
            // 1.
            if (mode == 1) pauseMode.compare_exchange_strong(mode, 2);
            {
                QZCommonLib::CriticalSection::Guard session(sessionLock);
                advanceElapsed(dt);
            }
            tick(dt);
        }
        // Moved on in paused passes too, so the time spent paused never arrives as one huge dt in
        // the first tick afterwards.
        last = now;
    }
    // A thread waiting in stopAndWait would never get its acknowledgement from a loop that has
    // ended. Clearing the flag and waking it lets it return.
    QZCommonLib::CriticalSection::Guard guard(sessionLock);
    logicRunning = false;
    WakeAllConditionVariable(&holdChanged);
}

void GameSession::advanceElapsed(float dt) {
    if (state.load() != kRunning) return;
    float time = elapsed.load() + dt;
    // With a limit of 500, 499.99 plus 0.02 becomes exactly 500, so battleEnd finds a remaining
    // time of 0.
    if (time >= timeLimit) time = timeLimit;
    elapsed.store(time);
}

bool GameSession::tick(float dt) {
    if (acknowledgeHold()) return false;

    {
        QZCommonLib::CriticalSection::Guard guard(sessionLock);
        // While an event scene holds the battle, even a reached time limit ends nothing; the first
        // tick after the hold is released catches up on it.
        if (!eventSceneHold) battleEnd();
    }

    sweepEventRecords();

    withSemaphore(requestLock.get(), [&] {
        if (!cardCommands.empty()) {
            // Copied before the pop, which destroys the queue's own record.
            const CardCommand command = cardCommands.front();
            cardCommands.pop_front();
            applyCardCommand(command);
        }
        IPictureEventHandler* handler = pictureHandler.load();
        // An effect waits until the handler has played out its queue, and without a handler the
        // requests simply stay queued.
        if (handler != nullptr && !applyRequests.empty() && handler->isQueueEmpty()) {
            const CardApplyRequest request = applyRequests.front();
            applyRequests.pop_front();
            request.card->applyEffect(request.unit, request.target, this, request.slotValue);
        }
    });

    {
        // Null only outside the start-up's shared objects (tests).
        std::optional<QZCommonLib::CriticalSection::Guard> cardEffects;
        if (QZCommonLib::CriticalSection* lock = getCardEffectLock()) cardEffects.emplace(*lock);
        for (ICommandUnit* unit : allUnits)
            if (CardEffectObjectList* effects = unit->getCardEffects()) effects->tick(dt);
        for (const auto& [group, platoon] : platoons) {
            // The copied pointer keeps the platoon alive until its tick returns, even if its entry
            // in the map is replaced meanwhile.
            const std::shared_ptr<PlatoonInfo> held = platoon;
            held->tick(dt);
        }
    }

    // Each millisecond of dt adds about 5, so a 16 ms tick adds 80; the cast drops any fraction.
    QZCommonLib::TimeKeeper::getInstance()->advance(static_cast<int32_t>(dt * 5000.0f));

    spaceUnits();

    withSemaphore(updateLock.get(), [&] {
        sightMemory[0].tick(dt);
        sightMemory[1].tick(dt);
        for (auto& [group, deck] : decks) deck.update(dt);
        for (const auto& [group, platoon] : platoons) platoon->updateCentroid();
        objects.update(dt);
        if (noUnitBelowHalf.load()) watchHalfHealth();
    });
    return true;
}

// Each active unit in turn is set on the ground, then pushes away the units whose turn is still to
// come. A pushed unit therefore gets its ground height afterwards, at its new place. One pass is
// not a full solution: a unit pushed clear of one neighbour may land near an earlier one, which is
// left to later ticks.
void GameSession::spaceUnits() {
    const bool forward = !spacingForward.load();
    spacingForward.store(forward);
    const int32_t count = static_cast<int32_t>(allUnits.size());
    for (int32_t step = 0; step < count; ++step) {
        const int32_t n = forward ? step : count - 1 - step;
        ICommandUnit* u = allUnits[static_cast<size_t>(n)];
        if (u == nullptr || !u->isActive()) continue;
        IGameInformation* ground = u->getGameInformation();
        if (QZCommonLib::HeightMap* map = ground != nullptr ? ground->getHeightMap() : nullptr)
            u->position.y = map->getHeight(u->position);
        // The units after u (before it, backward) keep their distance from it.
        for (int32_t i = n; forward ? i < count : i >= 0; i += forward ? 1 : -1) {
            ICommandUnit* v = allUnits[static_cast<size_t>(i)];
            if (v == nullptr || v == u || !v->isActive()) continue;
            // With u at x = 0 and v at x = 3, d is 3 and v moves to 3 / 3 * 12 = 12; u itself
            // stays put.
            const D3DXVECTOR3 apart = v->position - u->position;
            const float d = D3DXVec3Length(&apart);
            if (d >= kUnitSpacing) continue;
            // Two units on one spot have no line between them: +x stands in.
            v->position = d < kSameSpot ? u->position + D3DXVECTOR3(kUnitSpacing, 0, 0)
                                        : u->position + apart / d * kUnitSpacing;
        }
    }
}

// ------------------------------------------------------------ the end of the battle

void GameSession::battleEnd() {
    if (state.load() != kRunning) return;
    if (timeLimit - elapsed.load() <= 0) {
        // Leaving kRunning before the event is fired makes later ticks and changeState calls
        // return early, so the end is announced once.
        state.store(kStopped);
        const BattleResultRecord record = buildBattleResult(*this, getSideUnits(playerSide),
                                                            getOpposingUnits(playerSide), std::rand(),
                                                            noUnitBelowHalf.load());
        // A result that is already set wins over the record's verdict.
        if (result.load() == 0) result.store(record.ownWins ? 1 : 2);
        QZAnyEventNotifire<GameOverEvent>::fire(GameOverEvent{result.load()});
        return;
    }
    const auto allDown = [](const UnitList& units) {
        for (ICommandUnit* unit : units)
            if (unit->isActive()) return false;
        return true;
    };
    // An empty list counts as all down. The player's side is tested first, so if both sides fall
    // in the same tick the battle is lost.
    if (allDown(getSideUnits(playerSide)))
        endBattle(2);
    else if (allDown(getOpposingUnits(playerSide)))
        endBattle(1);
}

void GameSession::endBattle(int32_t code) {
    // Stored before the state, so whoever sees kOver also finds the result.
    result.store(code);
    state.store(kOver);
    QZAnyEventNotifire<GameOverEvent>::fire(GameOverEvent{code});
}

void GameSession::changeState(int32_t code, bool hasTime, float time) {
    // The logic thread tests and sets the state under the same lock at the
    // time limit, so only one of the two ends the battle.
    QZCommonLib::CriticalSection::Guard guard(sessionLock);
    requestedState.store(code);
    if (hasTime) {
        timeOverride = true;
        timeOverrideValue = time;
    }
    // Code 0 only records the request and the time. For example, (0, true, 30) followed by (1,
    // false, 0) ends the battle with an elapsed time of 30.
    if (state.load() != kRunning || code == 0) return;
    if (timeOverride) elapsed.store(timeOverrideValue);
    if (code == 1 || code == 2) {
        endBattle(code);
    } else if (code == 4) {
        markBenchmarkStopped();
        QZAnyEventNotifire<BenchEndEvent>::fire(BenchEndEvent{true});
    }
}

// Inactive units are not skipped, so a destroyed one with no hit points left clears the flag as
// well.
void GameSession::watchHalfHealth() {
    for (ICommandUnit* unit : getSideUnits(playerSide))
        if (unit->getHp() <= 0.5f * unit->getMaxHp()) noUnitBelowHalf.store(false);
}

void GameSession::fillTitleConditions(uint16_t* flags, bool won) {
    ::fillTitleConditions(*this, flags, won, noUnitBelowHalf.load());
}

int32_t GameSession::getSideResult(int32_t side) {
    return buildBattleResult(*this, getSideUnits(side), getOpposingUnits(side), 0, noUnitBelowHalf.load()).ownScore;
}

// ------------------------------------------------------------ requests and fired events

void GameSession::applyCardCommand(const CardCommand& record) {
    const auto found = decks.find(record.group);
    if (found == decks.end()) return;
    // Kind 1 is a pilot card; for the others the slot is kind - 2, so kind 2 gives slot 0 and kind
    // 3 slot 1.
    if (record.kind == 1)
        found->second.usePilotCard(record.entryIndex);
    else
        found->second.useItemCard(findUnit(record.group, record.entryIndex), record.entryIndex, record.kind - 2);
}

void GameSession::queueCardCommand(const CardCommand& record) {
    // The tick keeps requestLock while it applies a card, so the caller may wait here for that
    // long.
    withSemaphore(requestLock.get(), [&] { cardCommands.push_back(record); });
}

void GameSession::queueCardApply(const CardApplyRequest& record) {
    withSemaphore(requestLock.get(), [&] { applyRequests.push_back(record); });
}

void GameSession::postFiredEvent(const FiredEventRecord& record) {
    if (IPictureEventHandler* handler = pictureHandler.load()) handler->postEvent(record);
}

// ------------------------------------------------------------ the hold

bool GameSession::acknowledgeHold() {
    QZCommonLib::CriticalSection::Guard guard(sessionLock);
    if (holdCount > 0 && !stopAcknowledged.load()) {
        stopAcknowledged.store(true);
        WakeAllConditionVariable(&holdChanged);
    }
    return stopAcknowledged.load();
}

void GameSession::stopAndWait() {
    QZCommonLib::CriticalSection::Guard guard(sessionLock);
    // The count must rise before the wait, since acknowledgeHold answers only a count above 0.
    // Waiting gives up sessionLock, without which the logic thread could not acknowledge; the loop
    // guards against spurious wake-ups.
    ++holdCount;
    while (!stopAcknowledged.load() && logicRunning) sessionLock.wait(holdChanged);
}

void GameSession::resetRunFlags() {
    QZCommonLib::CriticalSection::Guard guard(sessionLock);
    // After two holds the first release leaves 1 and returns with the logic still held; a surplus
    // release stays at 0.
    if (holdCount > 0) --holdCount;
    if (holdCount > 0) return;
    stopAcknowledged.store(false);
    eventSceneHold = false;
}

bool GameSession::acceptSceneStart() {
    QZCommonLib::CriticalSection::Guard guard(sessionLock);
    // A mark set earlier is kept, so the answer can be true after the battle has stopped running.
    if (state.load() == kRunning) eventSceneHold = true;
    return eventSceneHold;
}
