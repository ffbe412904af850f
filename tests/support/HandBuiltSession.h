// A battle session filled by hand, as the set-up would fill it: units (owned
// by the session, numbered by their place), platoons, decks, the player's
// side, the events and the times.
#pragma once

#include "tests/support/CardDoubles.h"

#include "game/battle/GameSession.h"
#include "game/cards/CardDeck.h"
#include "game/units/PlatoonInfo.h"

#include <memory>
#include <utility>
#include <vector>

class HandBuiltSession : public GameSession {
public:
    // Without a scene cache no model can be made: the set-up needs one.
    explicit HandBuiltSession(QZCommonLib::OndemandSceneCache* sceneCache = nullptr) : GameSession(sceneCache) {}

    using GameSession::allUnits;
    using GameSession::decks;
    using GameSession::elapsed;
    using GameSession::events;
    using GameSession::heightMap;
    using GameSession::noUnitBelowHalf;
    using GameSession::platoons;
    using GameSession::playerPlatoon;
    using GameSession::playerSide;
    using GameSession::playerUnits;
    using GameSession::requestLock;
    using GameSession::selectedUnit;
    using GameSession::sessionLock;
    using GameSession::state;
    using GameSession::timeLimit;
    using GameSession::updateLock;

    // Takes the unit (owned), numbered by its place, into the lists.
    template <class Unit>
    Unit& adopt(Unit* unit) {
        unit->setUnitNumber(static_cast<int32_t>(allUnits.size()));
        allUnits.push_back(unit);
        getSideUnits(unit->getSide()).push_back(unit);
        return *unit;
    }
    // A unit double of that side with the session as its game information.
    CardUnit& addUnit(int32_t side, const D3DXVECTOR3& position = {0, 0, 0}) {
        CardUnit& unit = adopt(new CardUnit(side, this));
        unit.position = position;
        return unit;
    }
    template <class Platoon = PlatoonInfo, class... Args>
    Platoon& addPlatoon(int32_t group, Args&&... args) {
        auto platoon = std::make_shared<Platoon>(std::forward<Args>(args)...);
        platoons[group] = platoon;
        return *platoon;
    }
    // A deck of those lines for the group, attached to the session alone.
    CardDeck& addDeck(int32_t group, std::vector<CardDeckEntry> lines = {}) {
        CardDeck& deck = decks.try_emplace(group, std::move(lines)).first->second;
        deck.attach(this, nullptr);
        return deck;
    }
};
