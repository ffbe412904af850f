// The battle unit's damage, destruction and revival.
#include "game/units/CommandUnit.h"

#include "tests/support/CardDoubles.h"
#include "tests/support/CountingObjectList.h"
#include "tests/support/CurrentBattleScope.h"
#include "tests/support/GameDoubles.h"

#include "commonlib/framework/AutonomousObjectList.h"
#include "game/cards/CardDeck.h"
#include "game/cards/CardEffectObjectVariable.h"
#include "game/units/BasicCommand.h"
#include "game/units/LegStates.h"
#include "game/units/TargetMemory.h"
#include "game/units/TorsoStates.h"
#include "game/units/PlatoonInfo.h"

#include <cp932.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// A command that does nothing and doesn't finish by itself. It counts its own deletion, which
// shows when the unit that was given it lets it go.
class IdleCommand : public BasicCommand {
public:
    explicit IdleCommand(int* deleted) : deleted_(deleted) {}
    ~IdleCommand() override { ++*deleted_; }
    void update(float) override {}
    bool isFinished() override { return false; }
    bool isBusy() override { return false; }
    bool isMoving() override { return false; }
    D3DXVECTOR3 getVelocity() override { return {0, 0, 0}; }

private:
    int* deleted_;
};

// A unit of side 0 with 1000 hit points on deck line 0 (unit card 3001 of
// formation cost 30, pilot card of cost 20), in its platoon; an attacker of
// side 1 (100 hit points, costs 40 and 20) in the other.
struct Damage : testing::Test {
    // The order of the members matters: the platoons and the attacker take the address of the
    // game, so it comes first. The unit comes after the cards, decks and platoons and is therefore
    // destroyed before them.
    FakeGameInformation game;
    CountingObjectList objects;
    VantorSpec spec{};
    FakeCard unitCard{3001}, pilotCard{5001}, attackerUnitCard{3002}, attackerPilotCard{5002};
    FakeCardDeck decks[2];
    PlatoonInfo platoon{&game, 0, 0, 4}, attackerPlatoon{&game, 1, 0, 4};
    CardUnit attacker{1, &game};
    std::unique_ptr<CommandUnit> unit;
    // Only a view of the list the unit owns; it dangles once the unit is given another list.
    FakeCardEffects* effects = nullptr;

    Damage() {
        spec.hp = 1000;
        spec.name = "unit";
        unitCard.block().formationCost = 30;
        pilotCard.block().formationCost = 20;
        attackerUnitCard.block().formationCost = 40;
        attackerPilotCard.block().formationCost = 20;
        game.objects = &objects;
        game.elapsed = 42;
        // Built here and not as a plain member, because the spec must have its hit points and name
        // first.
        unit = std::make_unique<CommandUnit>(&game, spec, DropPoint{}, 0);
        unit->setUnitNumber(5);
        decks[0].entries.resize(1);
        decks[0].entries[0].unitCard = &unitCard;
        decks[0].entries[0].pilotCard = &pilotCard;
        decks[1].entries.resize(1);
        decks[1].entries[0].unitCard = &attackerUnitCard;
        decks[1].entries[0].pilotCard = &attackerPilotCard;
        game.decks[0] = &decks[0];
        game.decks[1] = &decks[1];
        unit->setDeckIndex(0);
        attacker.setUnitNumber(20);
        attacker.setDeckIndex(0);
        auto list = std::make_unique<FakeCardEffects>();
        effects = list.get();
        unit->setCardEffects(std::move(list));
        game.platoons = {{unit.get(), &platoon}, {&attacker, &attackerPlatoon}};
    }
    // Effects handed to the fake game are raw pointers that the fixture frees, while the unit they
    // refer to still exists.
    ~Damage() override {
        for (ICardEffectObject* effect : game.logicEffects) delete effect;
    }
};

// Two answers for a unit already beaten: in life state 3 a blow returns false, while in life state
// 0 with no hit points left it returns true. Neither repeats the effects of the kill.
TEST_F(Damage, AnExactKillHappensOnceAndLaterBlowsAnswerTrue) {
    int deleted = 0;
    unit->setCommand(new IdleCommand(&deleted));
    EXPECT_FALSE(unit->takeDamage(&attacker, 400, false, false));
    EXPECT_EQ(unit->getHp(), 600);
    // Exactly the 600 left: reaching 0 is already destruction, with no need to go below.
    EXPECT_TRUE(unit->takeDamage(&attacker, 600, false, false));
    EXPECT_EQ(unit->getHp(), 0);
    EXPECT_EQ(unit->getLifeState(), 3);
    EXPECT_FALSE(unit->isActive());
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(attacker.kills, 1);
    // The battle clock set by the fixture.
    EXPECT_EQ(unit->destroyedAt, 42);
    EXPECT_EQ(objects.added, 1);  // the unit explosion
    EXPECT_EQ(game.posted.size(), 1u);
    EXPECT_EQ(decks[0].entries[0].destroyed, 1);
    EXPECT_EQ(effects->removeAllCalls, 1);
    EXPECT_EQ(effects->indicatorDrops, 1);
    // The wreck takes nothing more: no second kill, explosion or message.
    EXPECT_FALSE(unit->takeDamage(&attacker, 50, false, false));
    unit->setLifeState(0);  // held again but still at 0 hit points
    EXPECT_TRUE(unit->takeDamage(&attacker, 50, false, false));
    EXPECT_EQ(attacker.kills, 1);
    EXPECT_EQ(objects.added, 1);
    EXPECT_EQ(game.posted.size(), 1u);
    // 400 + 600; the two blows of 50 after the kill are not added.
    EXPECT_EQ(unit->damageTaken, 1000);
}

// The attacker's own statistics need an enemy's direct, unskipped blow, but the damage the unit
// notes against that attacker grows in all four cases.
TEST_F(Damage, StatisticsCountOnlyDirectBlowsOnEnemies) {
    const struct {
        const char* what;
        int32_t attackerSide;
        bool skip, blast;
        int32_t hits;
    } cases[] = {{"an enemy's blow", 1, false, false, 1},
                 {"a skipped blow", 1, true, false, 0},
                 {"a blast", 1, false, true, 0},
                 {"a friend's blow", 0, false, false, 0}};
    for (const auto& c : cases) {
        attacker.setSide(c.attackerSide);
        attacker.hitsLanded = attacker.damageDealt = 0;
        // The table is indexed by the attacker's unit number and keeps adding up over the cases,
        // so only the difference is checked.
        const int32_t before = unit->damageFrom[20];
        unit->takeDamage(&attacker, 10.7f, c.skip, c.blast);
        EXPECT_EQ(attacker.hitsLanded, c.hits) << c.what;
        // The fraction is cut off, not rounded: 10.7 counts as 10.
        EXPECT_EQ(attacker.damageDealt, 10 * c.hits) << c.what;
        EXPECT_EQ(unit->damageFrom[20] - before, 10) << c.what;
    }
    EXPECT_EQ(unit->damageTaken, 40);
    EXPECT_EQ(effects->hits, 4);
    // An attacker without a unit number in 0..31 counts nowhere in the table.
    attacker.setUnitNumber(-1);
    // The blow still counts in the unit's total, 4 x 10 + 10 = 50; only the table entry is left
    // out, since -1 would index outside it.
    unit->takeDamage(&attacker, 10, false, false);
    EXPECT_EQ(unit->damageTaken, 50);
}

TEST_F(Damage, BothPlatoonsPayAndEarnForABlowAndFractionsCountOnlyThere) {
    // 0.9 does nothing to the hit points, but the points take the full amount.
    unit->takeDamage(&attacker, 0.9f, false, false);
    // 0.9 is cut to 0 whole points.
    EXPECT_EQ(unit->getHp(), 1000);
    EXPECT_EQ(unit->damageTaken, 0);
    // (30 + 20) x 0.9 / 1000 x 0.02 and (40 + 20) x 0.9 / 100 / 120, each
    // through addPoints' rate of 1.8.
    EXPECT_NEAR(platoon.getPoints(), 50 * 0.9f / 1000 * 0.02f * 1.8f, 1e-6);
    // In numbers, the unit's platoon gets 0.00162 and the attacker's 0.0081. The divisors differ
    // because each side is measured against its own hit points, 1000 and 100.
    EXPECT_NEAR(attackerPlatoon.getPoints(), 60 * 0.9f / 100 * 0.008333334f * 1.8f, 1e-6);
    // Without an attacker nobody pays; without a deck line (a scripted
    // actor) the unit's own platoon is skipped.
    platoon.setPoints(0);
    unit->takeDamage(nullptr, 100, false, false);
    EXPECT_EQ(platoon.getPoints(), 0);
    // The deck has a single line, 0, so index 9 finds no cards to take a cost from.
    unit->setDeckIndex(9);
    unit->takeDamage(&attacker, 100, false, false);
    EXPECT_EQ(platoon.getPoints(), 0);
    // Both blows of 100 landed; only the platoon points were skipped.
    EXPECT_EQ(unit->getHp(), 800);
}

TEST_F(Damage, AnAmountThatIsNotFiniteIsIgnoredAndAHugeOneIsClamped) {
    // Neither value can be turned into whole hit points, so the blow is dropped before it touches
    // anything and returns false.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_FALSE(unit->takeDamage(&attacker, bad, false, false));
        EXPECT_EQ(unit->getHp(), 1000);
    }
    EXPECT_EQ(unit->damageTaken, 0);
    // 1e30 is finite but far beyond a 32-bit integer, and converting it unclamped would be
    // undefined. Clamped, it is an ordinary kill.
    EXPECT_TRUE(unit->takeDamage(&attacker, 1e30f, false, false));
    EXPECT_EQ(unit->getHp(), 0);
}

// The attacker's effect is passed to the struck unit as a new effect object. The source is known
// by the attacker's unit number and the effect's value, and that pair decides between restarting a
// running copy and adding another.
TEST_F(Damage, AnAbilityBreakPassesACopyOnceAndAFurtherBlowRestartsIt) {
    FakeCardEffects attackerEffects;
    FakeCardEffect ability = specialEffect("能力ブレイク", 8);
    ability.setValue(7);
    // Giving each key its own number as value makes a swapped or missed key show up in the copy.
    for (int key = kCcHit; key <= kDefSuccess; ++key) ability.floats[key] = static_cast<float>(key);
    // One key past the copied range, to pin down where the copying stops.
    ability.floats[kDefSuccess + 1] = 99;  // not copied
    attackerEffects.effects = {&ability};
    attacker.cardEffects = &attackerEffects;
    unit->takeDamage(&attacker, 10, false, false);
    ASSERT_EQ(game.logicEffects.size(), 1u);
    auto* copy = dynamic_cast<CardEffectObjectVariable*>(game.logicEffects[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTargets(), std::vector<ICommandUnit*>{unit.get()});
    // The struck unit is user as well as target; the attacker appears only in the unit reference.
    EXPECT_EQ(copy->getUser(), unit.get());
    EXPECT_EQ(copy->getText(kCardName), platform::utf8ToCp932("能力ブレイク効果"));
    EXPECT_EQ(copy->getText(kSpecialProcessName), platform::utf8ToCp932("能力ブレイク効果"));
    EXPECT_EQ(copy->getInt(kEffectRangeType), 1);
    EXPECT_EQ(copy->getFloat(kEffectTime), 8);
    for (int key = kCcHit; key <= kDefSuccess; ++key) EXPECT_EQ(copy->getFloat(key), key);
    EXPECT_EQ(copy->getFloat(kDefSuccess + 1), 0);
    // 20 is the attacker's unit number and 7 the value set on its effect.
    EXPECT_EQ(copy->getUnitReference(), (ICardEffectObject::UnitReference{20, 7}));
    // Once running on the unit, the next blow restarts it instead.
    FakeCardEffect running = specialEffect("能力ブレイク効果", 0, 20, 7);
    effects->effects = {&running};
    // A nonzero elapsed time, so that a restart to 0 can be told from a copy left alone.
    running.setElapsed(3);
    unit->takeDamage(&attacker, 10, false, false);
    EXPECT_EQ(game.logicEffects.size(), 1u);
    EXPECT_EQ(running.getElapsed(), 0);
    // A skipped blow passes nothing; a copy of another source is another copy.
    running.setElapsed(3);
    unit->takeDamage(&attacker, 10, true, false);
    EXPECT_EQ(running.getElapsed(), 3);
    attacker.setUnitNumber(21);
    unit->takeDamage(&attacker, 10, false, false);
    // The running copy belongs to (20, 7), so a blow from unit 21 doesn't match it and adds a
    // second.
    EXPECT_EQ(game.logicEffects.size(), 2u);
    // The destroying blow passes no ability break.
    attacker.setUnitNumber(22);
    // Unit 22 is a source not seen before, so a blow that left the unit standing would have added
    // a third copy.
    unit->takeDamage(&attacker, 5000, false, false);
    EXPECT_EQ(game.logicEffects.size(), 2u);
}

// The two texts differ in more than the name of the side: the second has a space after the unit's
// name. They are compared as CP932 bytes, so the literals here are converted first.
TEST_F(Damage, TheKillMessagesOfTheTwoSides) {
    const std::string side0 = platform::utf8ToCp932("Destroy 連邦軍: unitを撃破\n");
    const std::string side1 = platform::utf8ToCp932("Destroy ヴェスク軍: unit を撃破\n");
    unit->onDestroyed(&attacker);
    CommandUnit other(&game, spec, DropPoint{}, 1);
    // Without an attacker the message is posted all the same.
    other.onDestroyed(nullptr);
    ASSERT_EQ(game.posted.size(), 2u);
    EXPECT_EQ(game.posted[0].first, side0);
    EXPECT_EQ(game.posted[1].first, side1);
    EXPECT_EQ(game.posted[0].second, 0xFF000000u);
}

TEST_F(Damage, ASelfKillCountsNoKillAndTheDeckCountsTheLoss) {
    // The result tells whether there was a card effect list to fade, not whether a kill was
    // counted: true here, and false below once the list is taken away.
    EXPECT_TRUE(unit->onDestroyed(unit.get()));
    EXPECT_EQ(unit->kills, 0);
    EXPECT_EQ(decks[0].entries[0].destroyed, 1);
    EXPECT_EQ(unit->getLifeState(), 3);
    // A unit is built with its own list; without one there is nothing to fade.
    CommandUnit bare(&game, spec, DropPoint{}, 0);
    EXPECT_NE(bare.getCardEffects(), nullptr);
    bare.setCardEffects(nullptr);
    EXPECT_FALSE(bare.onDestroyed(nullptr));
}

TEST_F(Damage, ReviveRestoresTheUnit) {
    CurrentBattleScope current(&objects, &game);
    // Remembered first, so that the empty best target after the kill means something.
    unit->getTargetMemory()->add(&attacker, 8);
    unit->takeDamage(&attacker, 5000, false, false);
    ASSERT_FALSE(unit->isActive());
    EXPECT_EQ(unit->getBestTarget(), nullptr);  // destruction clears the memory
    // Emptied by hand, so the bootup state found afterwards must have been set by the revival.
    unit->setLegState(nullptr);
    unit->revive(700);
    EXPECT_EQ(unit->legState(), &legStates::bootup);  // a new action command took over
    EXPECT_EQ(unit->torsoState(), &torsoStates::bootup);
    EXPECT_TRUE(unit->isActive());
    // The hit points are those passed to revive, not the 1000 of the spec.
    EXPECT_EQ(unit->getHp(), 700);
    // 700 - 100 = 600: the revived unit takes damage as before, where a wreck would ignore the
    // blow.
    EXPECT_FALSE(unit->takeDamage(&attacker, 100, false, false));
    EXPECT_EQ(unit->getHp(), 600);
    // The deck uses the line's passive cards at once.
    ASSERT_EQ(decks[0].passiveUses.size(), 1u);
    // Compared by address: the deck is handed the line itself, not a copy of it.
    EXPECT_EQ(decks[0].passiveUses[0], &decks[0].entries[0]);
    int deleted = 0;
    unit->setCommand(new IdleCommand(&deleted));  // takes commands again
    EXPECT_EQ(deleted, 0);
}

TEST_F(Damage, TheCardPictureIsNamedByTheDeckLinesUnitCard) {
    EXPECT_EQ(unit->cardPictureFile(), "Resource\\cardImage\\card_3001.bmp");
    CommandUnit actor(&game, spec, DropPoint{}, 0);  // no deck line
    // With no deck line there is no card to name, so loading leaves the file name empty and the
    // picture null.
    actor.loadCardPicture();
    EXPECT_EQ(actor.cardPictureFile(), "");
    EXPECT_EQ(actor.getCardPicture(), nullptr);
}

}  // namespace
