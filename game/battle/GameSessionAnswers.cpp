// What the session answers about the running battle.
#include "game/battle/GameSession.h"

#include "game/cards/AbstractCommandCardJuggler.h"
#include "game/units/ICommandUnit.h"
#include "game/units/PlatoonInfo.h"

IGameInformation::UnitList& GameSession::getFriendUnits(ICommandUnit* unit) { return unitsOfSide(unit->getSide()); }

IGameInformation::UnitList& GameSession::getEnemyUnits(ICommandUnit* unit) { return getOpposingUnits(unit->getSide()); }

PlatoonInfo* GameSession::getPlatoonOf(ICommandUnit* unit) { return getPlatoon(unit->getGroup()); }

// The index is the side itself for sides 0 and 1; a unit of another side shares slot 0.
SightedEnemyMemory* GameSession::getOwnSightMemory(ICommandUnit* unit) {
    return &sightMemory[unit->getSide() == 1 ? 1 : 0];
}

// Mirrors the index of getOwnSightMemory, so for one unit the two calls give different slots.
SightedEnemyMemory* GameSession::getEnemySightMemory(ICommandUnit* unit) {
    return &sightMemory[unit->getSide() == 1 ? 0 : 1];
}

int32_t GameSession::countDestroyedGroupMates(ICommandUnit* unit) {
    int32_t count = 0;
    // The list is chosen by side, so the group test inside the loop narrows it to the unit's own
    // platoon.
    for (ICommandUnit* mate : getFriendUnits(unit))
        if (!mate->isActive() && mate->getGroup() == unit->getGroup()) ++count;
    return count;
}

// No information console is built: the lines go nowhere.
void GameSession::printInfo(const char*, uint32_t) {}
void GameSession::postInfo(const char*, uint32_t) {}

int32_t GameSession::getOpposingGroup(int32_t group) {
    const auto found = opposingGroup.find(group);
    return found != opposingGroup.end() ? found->second : 0;
}

float GameSession::getRemainingTime() {
    // The clock is atomic and is loaded once, so the value tested against 0 is the value returned
    // even if it advances meanwhile.
    const float left = timeLimit - elapsed.load();
    return left < 0 ? 0 : left;
}

CardDeck& GameSession::getDeckOf(ICommandUnit* unit) {
    // Looks up with find because operator[] would add a deck for an unknown group. Unknown groups
    // all get the same emptyDeck by reference.
    const auto found = decks.find(unit->getGroup());
    return found != decks.end() ? found->second : emptyDeck;
}

AbstractCommandCardJuggler* GameSession::createCardJuggler(int32_t, int32_t count) {
    return new AbstractCommandCardJuggler(count);
}

// Scores each active enemy by the cosine of the angle between direction and the line from origin
// to it, so distance does not count. With direction (0,0,1), an offset of (3,0,4) has length 5 and
// scores 0.8, while (0,0,10) scores 1 and wins. A tie keeps the earlier unit of the list.
ICommandUnit* GameSession::pickEnemyInDirection(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
    ICommandUnit* best = nullptr;
    // Starting at 0 with a strict comparison rules out units at a right angle or behind; with none
    // in front the result is null.
    float bestScore = 0;
    for (ICommandUnit* candidate : playerSide == 1 ? side0Units : side1Units) {
        if (!candidate->isActive()) continue;
        const D3DXVECTOR3 d = candidate->position - origin;
        float length = D3DXVec3Length(&d);
        // Keeps the division below from dividing by zero when the unit stands at origin.
        if (length <= 0.000001f) length = 1;
        const D3DXVECTOR3 towards = d / length;
        const float score = D3DXVec3Dot(&towards, &direction);
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

void GameSession::selectUnitByIndex(int32_t index) {
    // A bad index, like an empty slot or an inactive member below, leaves the present selection as
    // it was.
    if (playerPlatoon == nullptr || index < 0 || index >= playerPlatoon->getMemberCount()) return;
    ICommandUnit* member = playerPlatoon->getMember(index);
    if (member != nullptr && member->isActive()) selectedUnit.store(member);
}

const D3DXVECTOR3* GameSession::getPlayerPlatoonCentre() {
    return playerPlatoon != nullptr ? &playerPlatoon->getCentroid() : nullptr;
}

IGameInformation::UnitList& GameSession::getOpposingUnits(int32_t side) {
    return side == 1 ? side0Units : side == 0 ? side1Units : neutralUnits;
}

ICommandUnit* GameSession::findUnit(int32_t group, int32_t entryIndex) {
    // Group and deck index together name a unit; should two share them, the first in spawn order
    // is returned.
    for (ICommandUnit* unit : allUnits)
        if (unit->getGroup() == group && unit->getDeckIndex() == entryIndex) return unit;
    return nullptr;
}

PlatoonInfo* GameSession::getPlatoon(int32_t group) {
    const auto found = platoons.find(group);
    // Hands out a plain pointer; the shared_ptr in the map keeps the ownership.
    return found != platoons.end() ? found->second.get() : nullptr;
}

void GameSession::setSideScore(int32_t side, float value) {
    // The side indexes sideScore directly, so other values must be dropped here.
    if (side == 0 || side == 1) sideScore[side] = value;
}

void GameSession::addSideScore(int32_t side, float value) {
    if (side == 0 || side == 1) sideScore[side] += value;
}
