// A battle for the tests and benchmarks of the action command: the session
// double is the current battle for the battle's lifetime, both sides keep a
// sighted-enemy memory, and every unit added gets a deck line of its own with
// an action card of the move AI type and card distance the test sets, and a
// target card that picks any sighted enemy. Units carry one weapon in slot 0.
#pragma once

#include "tests/support/CardDoubles.h"
#include "tests/support/CountingObjectList.h"
#include "tests/support/CurrentBattleScope.h"
#include "tests/support/GameDoubles.h"

#include "game/units/CommandUnit.h"
#include "game/units/SightedEnemyMemory.h"

#include <d3dx9math.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

class ActionCard : public FakeCard {
public:
    int moveAiType = 0;
    float range = 100;
    int getMoveAIType() const override { return moveAiType; }
    float getRange() const override { return range; }
};

class AnyEnemyTargetCard : public FakeCard {
public:
    AnyEnemyTargetCard() {
        rule.rule = [](ICommandUnit*, ICommandUnit*, ICommandUnit*) { return 1; };
    }
    const IScoutScore* getScoutScore() const override { return &rule; }

private:
    FakeScoutScore rule;
};

// What a unit of the battle is made of.
struct ActionUnitSpec {
    float forwardSpeed = 80;  // x 0.25 x 5 per second on land
    float turnSpeed = 90;     // degrees per second
    float torsoTurnSpeed = 90;
    int32_t cardGroup = 0;  // 1: a melee weapon
    float minRange = 0;
    float maxRange = 300;
    bool fireWhileMoving = true;
};

class ActionBattle {
public:
    static constexpr size_t kMaxUnitsASide = 64;

    explicit ActionBattle(QZCommonLib::HeightMap* map = nullptr) {
        game.heightMap = map;
        game.objects = &objects;
        game.sightMemory[0] = &sight[0];
        game.sightMemory[1] = &sight[1];
        game.decks[0] = &decks[0];
        game.decks[1] = &decks[1];
        // Commands keep their deck line: no line moves while the battle lasts.
        for (FakeCardDeck& deck : decks) deck.entries.reserve(kMaxUnitsASide);
    }
    // The units (and their commands) go while the battle is still current.
    ~ActionBattle() { units.clear(); }
    ActionBattle(const ActionBattle&) = delete;
    ActionBattle& operator=(const ActionBattle&) = delete;

    // A unit of that side at (x, z), heading 0 (toward -z), on its own deck
    // line, with its weapon selected. Its action card is action(unit).
    CommandUnit& addUnit(int32_t side, float x, float z, const ActionUnitSpec& kind = {}) {
        WeaponSpec& weapon = weapons.emplace_back();
        weapon.cardGroup = kind.cardGroup;
        weapon.minRange = kind.minRange;
        weapon.maxRange = kind.maxRange;
        weapon.rounds = 30;
        weapon.cartridges = 3;
        weapon.fireWhileMoving = kind.fireWhileMoving;
        VantorSpec& spec = specs.emplace_back();
        spec.hp = 1000;
        spec.forwardSpeed = spec.backSpeed = kind.forwardSpeed;
        spec.waterSpeed = spec.waterBackSpeed = kind.forwardSpeed;
        spec.turnSpeed = kind.turnSpeed;
        spec.torsoTurnSpeed = kind.torsoTurnSpeed;
        spec.torsoTurnLimit = 180;
        spec.weapons[0] = &weapon;
        spec.weaponModel[0] = "weapon.x";
        const float y = game.heightMap != nullptr ? game.heightMap->getHeight(D3DXVECTOR3(x, 0, z)) : 0;
        auto& unit = units.emplace_back(std::make_unique<CommandUnit>(&game, spec, DropPoint{0, x, y, z, 0, 0, false}, side));
        unit->setUnitNumber(static_cast<int32_t>(units.size()) - 1);
        unit->selectWeapon(0);
        FakeCardDeck& deck = decks[side == 1];
        if (deck.entries.size() == kMaxUnitsASide) throw std::length_error("too many units on a side");
        unit->setDeckIndex(static_cast<int32_t>(deck.entries.size()));
        FakeCardDeckEntry& entry = deck.entries.emplace_back();
        entry.actionCard = &actionCards.emplace_back();
        entry.targetCard = &targetCard;
        game.addUnit(unit.get());
        return *unit;
    }
    FakeCardDeckEntry& entryOf(CommandUnit& unit) {
        return decks[unit.getSide() == 1].entries[static_cast<size_t>(unit.getDeckIndex())];
    }
    ActionCard& action(CommandUnit& unit) {
        return const_cast<ActionCard&>(static_cast<const ActionCard&>(*entryOf(unit).actionCard));
    }
    // The sighter's side sees the enemy from now on.
    void see(CommandUnit& sighter, CommandUnit& enemy) {
        sight[sighter.getSide() == 1].addSighting(&sighter, &enemy);
        sight[sighter.getSide() == 1].tick(0);
    }
    // One logic tick of every unit, as the session's object list runs it.
    void tick(float dt) {
        for (auto& unit : units) unit->getObjectFace().update(objects, dt);
    }

    FakeGameInformation game;
    CountingObjectList objects;
    CurrentBattleScope current{&objects, &game};
    SightedEnemyMemory sight[2] = {SightedEnemyMemory(&game), SightedEnemyMemory(&game)};
    FakeCardDeck decks[2];
    std::deque<ActionCard> actionCards;
    AnyEnemyTargetCard targetCard;
    std::deque<WeaponSpec> weapons;
    std::deque<VantorSpec> specs;
    std::vector<std::unique_ptr<CommandUnit>> units;
};
