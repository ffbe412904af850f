// A battle session filled by hand, as the set-up would fill it: units (owned
// by the session, numbered by their place), platoons, decks, the player's
// side and the times. And a deck double that counts what the logic drives.
#pragma once

#include "tests/support/CardDoubles.h"

#include "game/battle/BattleDeck.h"
#include "game/battle/GameSession.h"
#include "game/units/PlatoonInfo.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The lines of a FakeCardDeck; every update and use is recorded.
class FakeBattleDeck : public BattleDeck {
public:
    struct ItemUse {
        ICommandUnit* unit;
        int32_t entryIndex, slot;
    };
    FakeCardDeck lines;
    std::vector<float> updates;
    std::vector<int32_t> pilotUses;
    std::vector<ItemUse> itemUses;
    // Called by update when set.
    std::function<void()> onUpdate;

    CardDeckEntry* getEntry(int32_t index) override { return lines.getEntry(index); }
    void usePassiveCards(CardDeckEntry* entry) override { lines.usePassiveCards(entry); }
    void update(float dt) override {
        updates.push_back(dt);
        if (onUpdate) onUpdate();
    }
    void usePilotCard(int32_t entryIndex) override { pilotUses.push_back(entryIndex); }
    void useItemCard(ICommandUnit* unit, int32_t entryIndex, int32_t slot) override {
        itemUses.push_back({unit, entryIndex, slot});
    }
};

class HandBuiltSession : public GameSession {
public:
    HandBuiltSession() : GameSession(nullptr) {}

    using GameSession::allUnits;
    using GameSession::decks;
    using GameSession::elapsed;
    using GameSession::heightMap;
    using GameSession::noUnitBelowHalf;
    using GameSession::platoons;
    using GameSession::playerPlatoon;
    using GameSession::playerSide;
    using GameSession::playerUnits;
    using GameSession::requestLock;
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
    FakeBattleDeck& addDeck(int32_t group) {
        auto deck = std::make_unique<FakeBattleDeck>();
        FakeBattleDeck& kept = *deck;
        decks[group] = std::move(deck);
        return kept;
    }
};
