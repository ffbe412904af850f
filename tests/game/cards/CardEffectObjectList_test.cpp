// The card effect list: capacity, invincibility on add, the status visuals'
// magnitudes, HP change (regeneration, revival, destruction), point change,
// the named terms of the sums (low HP, revenge, egoism) and the shared mode,
// the kind timers undoing a shuffle, self-destruct, scheduled removals, the
// queries by name and the flags, the pilot record; the visual of a hit-up
// effect in a drawn frame; and the main thread's locked status read beside
// the logic thread's work.
#include "tests/support/CardEffectBattle.h"
#include "tests/support/CountingObjectList.h"
#include "tests/game/3DEffect/EffectScene.h"
#include "tests/game/3DEffect/StatusArt.h"

#include "game/3DEffect/UnitEffectParticles.h"
#include "game/3DEffect/UnitEffectShapes.h"
#include "game/cards/CardEffectObject.h"
#include "game/cards/CardEffectObjectVariable.h"
#include "game/cards/CardPropertyKey.h"
#include "game/cards/PilotTable.h"
#include "game/units/PlatoonInfo.h"

#include <cp932.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The literals in this source are UTF-8, while the effects' texts and findByName work on CP932
// bytes, so names pass through here before they are stored or looked up.
std::string cp932(const char* text) { return platform::utf8ToCp932(text); }

// Effects of the test's making, kept until the end of the test.
class Effects {
public:
    // Of that special-process name (UTF-8), value (key 50) and user.
    FakeCardEffect& make(ICommandUnit* user, const char* name = "", float value = 0) {
        // The lists hold plain pointers to these effects. Owning each through its own unique_ptr
        // keeps its address fixed when the vector grows with later calls.
        owned_.push_back(std::make_unique<FakeCardEffect>(user));
        FakeCardEffect& e = *owned_.back();
        // An empty name leaves the text key unset instead of storing an empty text.
        if (*name != '\0') e.texts[kSpecialProcessName] = cp932(name);
        e.floats[kSpecialValue] = value;
        return e;
    }

private:
    std::vector<std::unique_ptr<FakeCardEffect>> owned_;
};

class List : public testing::Test {
protected:
    // unit is a reference into battle, so battle has to stay declared before it: members are
    // initialised in the order of declaration. The arguments are side, group, deck line and two
    // coordinates.
    List() : unit(battle.unit(0, 1, 0, 0, 0)) {}
    EffectBattle battle;
    EffectUnit& unit;
    // Declared last and so destroyed first: the effects go while the battle and its units still
    // exist.
    Effects effects;
};

}  // namespace

// ------------------------------------------------------------ registration

TEST_F(List, ASeventeenthEffectIsRefusedAndNotSummed) {
    // One more than fits. Each effect carries a hit value of 1, so the sum is also the number of
    // effects that were really taken in.
    for (int i = 0; i < 17; ++i) {
        FakeCardEffect& e = effects.make(&unit);
        e.floats[kCcHit] = 1;
        unit.list.add(&e);
    }
    EXPECT_EQ(unit.list.getEffects().size(), 16u);
    EXPECT_EQ(unit.list.sumParameter(kCcHit, 0), 16);
    // Sixteen effects have the indexes 0 to 15; the index just past them answers null.
    EXPECT_EQ(unit.list.getEffect(16), nullptr);
    EXPECT_NE(unit.list.getEffect(15), nullptr);
}

TEST_F(List, AnEffectWithInvincibleTimeExtendsTheOwnersInvincibility) {
    FakeCardEffect& shield = effects.make(&unit);
    shield.floats[kInvincibleTime] = 3;
    unit.list.add(&shield);
    EXPECT_EQ(unit.invincibilityGiven, 3);
    // This effect has no invincible time, so adding it must neither extend the 3 seconds again nor
    // reset them.
    unit.list.add(&effects.make(&unit));
    EXPECT_EQ(unit.invincibilityGiven, 3);
}

TEST_F(List, AScheduledRemovalTakesEffectAtTheNextTickAndDropsTheOwnerFromTheTargets) {
    auto* effect = battle.start(new CardEffectObjectVariable(&unit));
    // A permanent effect, so that only the removal can finish it, not its time.
    effect->setFloat(kEffectTime, -1);
    // The effect goes into the list by hand, so its target is set by hand too. The removal takes
    // the owner out of these targets, and an effect that loses its last target finishes, which the
    // end of this part checks.
    effect->getTargets() = {&unit};
    unit.list.add(effect);
    // Scheduling only notes the removal. The effect stays in the list until the tick carries it
    // out.
    unit.list.scheduleRemoval(effect);
    EXPECT_EQ(unit.list.getEffects().size(), 1u);
    unit.list.tick(0.1f);
    EXPECT_TRUE(unit.list.getEffects().empty());
    EXPECT_TRUE(effect->isFinished());
    // A pending removal of an effect deleted meanwhile is forgotten with it.
    auto* other = battle.start(new CardEffectObjectVariable(&unit));
    other->getTargets() = {&unit};
    unit.list.add(other);
    unit.list.scheduleRemoveAll();
    // The order matters here: the battle's run deletes the finished effect while the list's
    // removal is still pending, and only then does the list tick.
    other->finish();
    battle.run(0.1f);
    EXPECT_TRUE(battle.logicEffects.empty());
    unit.list.tick(0.1f);  // under AddressSanitizer: no use of the deleted effect
}

// ------------------------------------------------------------ status visuals

TEST_F(List, TheVisualsShowTheMeanOfEachTripleWithinAHundredAndTheDefencePairNegated) {
    CountingObjectList objects;
    battle.objects = &objects;
    StatusArt art;
    struct Case {
        const char* what;
        int firstKey;
        // The value put on each of the three keys from firstKey on, so the mean of the triple
        // equals it.
        float each;
        float magnitude;
    };
    // A mean of 300 is cut to 100. Damage taken of -20 is a gain for the holder and shows as +20,
    // while an attack of -50 keeps its sign. The later turn of the sign covers the opposite limits
    // as well, such as -300 shown as -100.
    for (const Case& c : {Case{"hit +30", kCcHit, 30, 30}, Case{"hit +300", kCcHit, 300, 100},
                          Case{"damage taken -20", kCcDmg, -20, 20}, Case{"attack -50", kCcAtk, -50, -50}}) {
        SCOPED_TRACE(c.what);
        EffectUnit& holder = battle.unit(0, 1, 1, 0, 0);
        FakeCardEffect& e = effects.make(&holder);
        for (int k = 0; k < 3; ++k) e.floats[c.firstKey + k] = c.each;
        // The object list gathers the visuals of all cases, so each case counts from what was
        // there before it.
        const size_t before = objects.addedObjects<AbstractUnitEffect>().size();
        holder.list.add(&e);
        ASSERT_EQ(objects.addedObjects<AbstractUnitEffect>().size(), before + 1);
        AbstractUnitEffect* visual = objects.addedObjects<AbstractUnitEffect>().back();
        EXPECT_FLOAT_EQ(visual->getMagnitude(), c.magnitude);
        // The magnitude alone does not tell which status is shown, so the class of the visual is
        // checked against the key of the case.
        const bool rightKind = c.firstKey == kCcHit   ? dynamic_cast<UnitEffect_HitPerUp*>(visual) != nullptr
                               : c.firstKey == kCcDmg ? dynamic_cast<UnitEffect_DefenseUp*>(visual) != nullptr
                                                      : dynamic_cast<UnitEffect_AttackDown*>(visual) != nullptr;
        EXPECT_TRUE(rightKind);
        // Turning the sign finishes it and shows the opposite one.
        for (int k = 0; k < 3; ++k) e.floats[c.firstKey + k] = -c.each;
        // The values were changed behind the list's back, on the effect itself, so the visuals
        // follow only when they are updated.
        holder.list.updateIndicators();
        EXPECT_TRUE(visual->isFinished());
        ASSERT_EQ(objects.addedObjects<AbstractUnitEffect>().size(), before + 2);
        AbstractUnitEffect* opposite = objects.addedObjects<AbstractUnitEffect>().back();
        EXPECT_FLOAT_EQ(opposite->getMagnitude(), -c.magnitude);
        // An unchanged sum makes nothing new.
        holder.list.updateIndicators();
        EXPECT_EQ(objects.addedObjects<AbstractUnitEffect>().size(), before + 2);
        // Dropping finishes the visual still shown, though the effect stays in the list with its
        // values.
        holder.list.dropIndicators();
        EXPECT_TRUE(opposite->isFinished());
    }
    // art is declared after objects and is destroyed before it. Clearing here lets the visuals go
    // while the art still exists.
    objects.clear();
}

// ------------------------------------------------------------ HP and points

TEST_F(List, RegenerationOfTenPerSecondRunsForEverUpToTheMaximum) {
    unit.hp = 50;
    // Both item types must regenerate alike.
    for (int itemType : {1, 0}) {
        SCOPED_TRACE(itemType);
        unit.hp = 50;
        FakeCardEffect& e = effects.make(&unit);
        e.floats[kEffectTime] = -1;
        e.ints[kItemType] = itemType;
        e.floats[kHpRate] = 10;
        unit.list.add(&e);
        // Ten ticks of 0.1 s at 10 HP per second give 10 HP: 50 becomes 60.
        for (int i = 0; i < 10; ++i) unit.list.tick(0.1f);
        EXPECT_NEAR(unit.hp, 60, 1e-3);
        // Another ten seconds offer 100 HP where only 40 are missing, so the result must stop at
        // exactly 100.
        for (int i = 0; i < 100; ++i) unit.list.tick(0.1f);
        EXPECT_EQ(unit.hp, 100);
        // Without this the next pass would regenerate with two effects at once, at 20 HP per
        // second.
        unit.list.remove(&e);
    }
}

TEST_F(List, ATimedChangeStopsWithItsTimeAndAnInvincibleUnitIsOnlyDrainedByItself) {
    unit.hp = 50;
    FakeCardEffect& e = effects.make(&unit);
    e.floats[kEffectTime] = 1;
    e.floats[kHpRate] = -10;
    // Of the one second 0.95 has passed. The tick of 0.1 s may count only the 0.05 s left, so 10
    // HP per second take 0.5 HP: 50 becomes 49.5.
    e.setElapsed(0.95f);
    unit.list.add(&e);
    unit.list.tick(0.1f);
    EXPECT_NEAR(unit.hp, 49.5, 1e-3);  // 0.05 s left
    unit.list.remove(&e);
    EffectUnit& enemy = battle.unit(1, 2, 0, 0, 0);
    unit.invincible = true;
    // The user of this drain is the enemy, not the unit that holds it, which is what invincibility
    // has to stop.
    FakeCardEffect& drain = effects.make(&enemy);
    drain.floats[kEffectTime] = -1;
    drain.floats[kHpRate] = -10;
    unit.list.add(&drain);
    unit.list.tick(0.1f);
    EXPECT_NEAR(unit.hp, 49.5, 1e-3);
    unit.invincible = false;
    // The same effect drains as soon as the invincibility ends: one tick takes 1 HP, 49.5 to 48.5.
    unit.list.tick(0.1f);
    EXPECT_NEAR(unit.hp, 48.5, 1e-3);
}

TEST_F(List, ARevivalBringsBackADestroyedUnitAndADrainDestroysWithTheOwnerAsKiller) {
    // Zero HP and inactive together make the unit a destroyed one.
    unit.hp = 0;
    unit.active = false;
    FakeCardEffect& heal = effects.make(&unit, "復活");
    heal.floats[kEffectTime] = -1;
    heal.floats[kHpRate] = 20;
    FakeCardEffect& plain = effects.make(&unit);
    plain.floats[kEffectTime] = -1;
    plain.floats[kHpRate] = 20;
    // The plain healing is added before the revival on purpose. Effects work in the order of the
    // list, so in the tick of the revival it still meets a destroyed unit and gives nothing.
    unit.list.add(&plain);
    unit.list.tick(0.1f);
    EXPECT_EQ(unit.hp, 0);  // only a revival heals the destroyed
    unit.list.add(&heal);
    unit.list.tick(0.1f);
    // The revival goes through the unit's own revive call, and once only.
    EXPECT_EQ(unit.revivals, 1);
    EXPECT_TRUE(unit.active);
    EXPECT_NEAR(unit.hp, 2, 1e-3);  // the plain healing came first, at 0 HP
    unit.list.tick(0.1f);
    // Now both effects heal a living unit, 2 HP each in this tick: 2 + 4 = 6.
    EXPECT_NEAR(unit.hp, 6, 1e-3);

    EffectUnit& victim = battle.unit(0, 1, 1, 0, 0);
    victim.hp = 1;
    EffectUnit& enemy = battle.unit(1, 2, 0, 0, 0);
    FakeCardEffect& drain = effects.make(&enemy);
    drain.floats[kEffectTime] = -1;
    // One tick would take 5 HP from a unit that has 1, enough to destroy it.
    drain.floats[kHpRate] = -50;
    victim.list.add(&drain);
    victim.list.tick(0.1f);
    EXPECT_FALSE(victim.active);
    // The killer is the unit that holds the list, even though the enemy is the user of the drain.
    EXPECT_EQ(victim.killer, &victim);
    victim.list.tick(0.1f);  // nothing left to drain: no second destruction
    EXPECT_EQ(victim.revivals, 0);
}

TEST_F(List, APlatoonsPointsChangeByItsEffectsAndNeverFallBelowZero) {
    PlatoonInfo platoon(&battle, 0, 1, 4);
    // This is the platoon's own list, the same class as a unit's, but its ticks act on points
    // instead of HP.
    CardEffectObjectList& list = *platoon.getCardEffects();
    platoon.setPoints(5);
    FakeCardEffect& gain = effects.make(&unit);
    gain.floats[kEffectTime] = -1;
    gain.floats[kMpRate] = 1;
    list.add(&gain);
    // One point per second over ten ticks of 0.1 s: 5 becomes 6.
    for (int i = 0; i < 10; ++i) list.tick(0.1f);
    EXPECT_NEAR(platoon.getPoints(), 6, 1e-3);
    // A tick at this rate would take 10 points from the 6 there are, so the result must stop at
    // zero.
    gain.floats[kMpRate] = -100;
    list.tick(0.1f);
    EXPECT_EQ(platoon.getPoints(), 0);
    // A unit's list changes no points.
    unit.list.add(&gain);
    unit.list.tick(1);
}

// ------------------------------------------------------------ sums

TEST_F(List, TheNamedTermsOfTheSums) {
    // Low HP: ((100 - 100 h)^2 + 1500) / (v + 50) on each attack key.
    unit.hp = 50;
    unit.list.add(&effects.make(&unit, "小HPで攻撃UP", 50));
    // At half HP h is 0.5: (50^2 + 1500) / (50 + 50) = 4000 / 100 = 40.
    for (int key : {kCcAtk, kShotAtk, kBombAtk}) EXPECT_FLOAT_EQ(unit.list.sumParameter(key, 0), 40);
    EXPECT_EQ(unit.list.sumParameter(kCcHit, 0), 0);
}

TEST_F(List, RevengeCountsTheDestroyedGroupMates) {
    // These two are in the unit's group 1. The third destroyed unit is on the same side but in
    // group 3; counting it would give 40 instead of 30.
    battle.unit(0, 1, 1, 0, 0).active = false;
    battle.unit(0, 1, 2, 0, 0).active = false;
    battle.unit(0, 3, 0, 0, 0).active = false;  // another group
    FakeCardEffect& revenge = effects.make(&unit, "敵討ち");
    revenge.floats[kCcAtk] = 10;
    unit.list.add(&revenge);
    // Its own value, and 10 for each of the two.
    EXPECT_FLOAT_EQ(unit.list.sumParameter(kCcAtk, 0), 10 + 20);
}

TEST_F(List, EgoismRaisesItsUserByTheLivingMatesAndLowersEveryOtherHolder) {
    // A second living unit of the group, which must come under the effect through its targets: the
    // test never adds it to this list itself.
    EffectUnit& mate = battle.unit(0, 1, 1, 10, 0);
    FakeDeckCard card;
    card.block().specialProcess = cp932("利己主義");
    card.block().rangeType = 1;  // egoism reaches the whole group whatever the type
    card.block().combat.atk[0] = 10;
    card.block().effectTime = -1;
    // The card's block is complete before the effect is made, so starting it is enough to reach
    // both units.
    battle.start(new CardEffectObject(&unit, &card, 0));
    EXPECT_FLOAT_EQ(unit.list.sumParameter(kCcAtk, 0), 30);
    // The mate holds the very same effect, but for it the value of 10 counts negated.
    EXPECT_FLOAT_EQ(mate.list.sumParameter(kCcAtk, 0), -10);
    // A destroyed mate weakens the user's gain: 30 falls to 20.
    battle.unit(0, 1, 2, 0, 0).active = false;
    EXPECT_FLOAT_EQ(unit.list.sumParameter(kCcAtk, 0), 20);

    // The evasive kind: the user's dodge grows, the others' hit falls by
    // their dodge value.
    FakeCardEffect& evasive = effects.make(&unit, "利己主義＿回避型");
    evasive.floats[kCcDodge] = 5;
    // One effect object sits in both lists. Each list works out its own term by comparing its
    // owner with the effect's user.
    mate.list.add(&evasive);
    unit.list.add(&evasive);
    // One mate is still destroyed here, so the dodge of 5 is doubled, just as the attack of 10
    // gave 20 above.
    EXPECT_FLOAT_EQ(unit.list.sumParameter(kCcDodge, 0), 10);
    EXPECT_FLOAT_EQ(mate.list.sumParameter(kCcHit, 0), -5);
    EXPECT_FLOAT_EQ(mate.list.sumParameter(kCcDodge, 0), 0);
}

TEST_F(List, SharedEffectsGiveEveryHolderTheMeanOfTheSide) {
    std::vector<EffectUnit*> side = {&unit};
    for (int i = 1; i < 4; ++i) side.push_back(&battle.unit(0, 1, i, 0, 0));
    // As a fifth holder this unit would pull the mean from 25 down to 20.
    battle.unit(1, 2, 0, 0, 0).list.add(&effects.make(&unit));  // the other side is not counted
    for (int i = 0; i < 4; ++i) {
        FakeCardEffect& e = effects.make(side[i]);
        // The four units hold 10, 20, 30 and 40.
        e.floats[kShotHit] = 10.0f * static_cast<float>(i + 1);
        side[i]->list.add(&e);
    }
    // Before the sharing effect comes in, a unit sees only its own 20.
    EXPECT_FLOAT_EQ(side[1]->list.sumParameter(kShotHit, 0), 20);
    FakeCardEffect& share = effects.make(&unit, "効果分配");
    for (EffectUnit* u : side) u->list.add(&share);
    // (10 + 20 + 30 + 40) / 4 = 25, for the first unit as for the last.
    for (EffectUnit* u : side) EXPECT_FLOAT_EQ(u->list.sumParameter(kShotHit, 0), 25);
}

TEST_F(List, TheCardsAreAddedForADeckUnitOnlyWhenAskedFor) {
    FakeCardDeck deck;
    // One deck line, which is the line of unit, made with index 0.
    deck.entries.resize(1);
    FakeCard target, action;
    target.block().combat.hit[0] = 3;
    action.block().combat.hit[0] = 4;
    deck.entries[0].targetCard = &target;
    deck.entries[0].actionCard = &action;
    battle.deck = &deck;
    // The second argument asks for the cards: 3 from the target card and 4 from the action card.
    // With 0 only effects count, and this list has none.
    EXPECT_EQ(unit.list.sumParameter(kCcHit, 1), 7);
    EXPECT_EQ(unit.list.sumParameter(kCcHit, 0), 0);
}

// ------------------------------------------------------------ timers and self-destruct

TEST_F(List, ATargetCardShuffleIsUndoneWhenItsKindTimerRunsOut) {
    auto platoon = std::make_shared<PlatoonInfo>(&battle, 0, 1, 4);
    // The list reaches the juggler through the platoon that the battle gives for its unit. The map
    // holds a plain pointer, so platoon has to live through the ticks below.
    battle.platoons[&unit] = platoon.get();
    AbstractCommandCardJuggler& juggler = *platoon->getJuggler();
    // True while row 0 still has each card in its own column.
    const auto identity = [&] {
        for (int i = 0; i < 4; ++i)
            if (juggler.rowAt(0, i) != i) return false;
        return true;
    };
    // A random shuffle can happen to give the original order back, so it is repeated until the row
    // really differs. Otherwise the undoing below would prove nothing.
    for (int tries = 0; tries < 50 && identity(); ++tries) juggler.shuffleRow(0);
    ASSERT_FALSE(identity());
    unit.list.setKindTimer(0, 10);
    // 9.9 of the 10 seconds, so the timer is still running and the row must stay shuffled.
    for (int i = 0; i < 99; ++i) unit.list.tick(0.1f);
    EXPECT_FALSE(identity());
    EXPECT_GT(unit.list.getKindTimer(0), 0);
    // Two ticks, not one: a hundred float steps of 0.1 may leave a tiny rest above zero. The timer
    // must then stand at exactly 0, not below it.
    unit.list.tick(0.1f);
    unit.list.tick(0.1f);
    EXPECT_TRUE(identity());
    EXPECT_EQ(unit.list.getKindTimer(0), 0);
}

TEST_F(List, SelfDestructHitsTheBestTargetWithinFifty) {
    // The limit itself is still within reach, one more is not.
    for (float distance : {50.0f, 51.0f}) {
        SCOPED_TRACE(distance);
        EffectUnit& bomber = battle.unit(0, 1, 1, 0, 0);
        EffectUnit& target = battle.unit(1, 2, 0, distance, 0);
        bomber.hp = 80;
        bomber.bestTarget = &target;
        bomber.list.add(&effects.make(&bomber, "自爆", 0.5f));
        bomber.list.tick(0.1f);
        const bool within = distance <= 50;
        // The value of 0.5 is a share of the bomber's HP: 80 * 0.5 = 40 for the target. The bomber
        // takes its full 80 with itself as the attacker. Out of reach, neither is hurt.
        EXPECT_EQ(target.damageReceived, within ? 40 : 0);
        EXPECT_EQ(target.lastAttacker, within ? &bomber : nullptr);
        EXPECT_EQ(bomber.damageReceived, within ? 80 : 0);
        EXPECT_EQ(bomber.lastAttacker, within ? &bomber : nullptr);
    }
}

// ------------------------------------------------------------ queries

TEST_F(List, FindByNameAnswersByTheRuleOfEachName) {
    struct Case {
        const char* name;
        std::vector<float> values;  // of the effects registered, in order
        std::vector<size_t> answer;  // indexes of the effects answered
    };
    // The equal values tell the rules apart. Some names answer the highest value, the first of
    // equals (index 1 of 10, 30, 30, 20) or the last of equals (index 2). Parameter copy and
    // revival answer only the final effect, others every effect in order of registration, and the
    // rest nothing.
    const Case cases[] = {
        {"一撃死", {10, 30, 30, 20}, {1}},
        {"背後攻撃無効", {30, 10, 30}, {0}},
        {"自爆", {10, 30, 30, 20}, {2}},
        {"パラメーターコピー効果", {1, 2, 3}, {2}},
        {"復活", {1, 2}, {1}},
        {"敵討ち", {1, 2, 3}, {0, 1, 2}},
        {"DMG→MP", {1, 2}, {0, 1}},
        {"反撃", {1}, {0}},
        {"利己主義", {1, 2}, {0, 1}},
        {"利己主義＿回避型", {1, 2}, {0, 1}},
        {"利己主義＿命中型", {1, 2}, {0, 1}},
        {"小HPで攻撃UP", {1, 2}, {0, 1}},
        {"砲撃", {1, 2}, {0, 1}},
        {"爆撃", {1, 2}, {0, 1}},
        {"能力ブレイク", {1, 2}, {}},
        {"攻撃不可", {1}, {}},
        {"何か", {1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EffectUnit& holder = battle.unit(0, 1, 1, 0, 0);
        std::vector<ICardEffectObject*> made;
        for (float v : c.values) {
            made.push_back(&effects.make(&holder, c.name, v));
            holder.list.add(made.back());
        }
        // A finished effect of the name is never answered.
        FakeCardEffect& finished = effects.make(&holder, c.name, 1000);
        // Its value of 1000 is above every other in the table, so a search for the highest would
        // pick it if it did not skip finished effects.
        finished.finish();
        holder.list.add(&finished);
        std::vector<ICardEffectObject*> expected;
        for (size_t i : c.answer) expected.push_back(made[i]);
        // Comparing whole vectors checks the order of the answer as well as its members.
        EXPECT_EQ(holder.list.findByName(cp932(c.name)), expected);
    }
}

TEST_F(List, TheFlagsAndTheChangeQueries) {
    // An empty list answers with zero, false and null.
    EXPECT_EQ(unit.list.getBanType(), 0);
    EXPECT_FALSE(unit.list.hasEffects());
    EXPECT_EQ(unit.list.findTargetChangeEffect(), nullptr);
    FakeCardEffect& a = effects.make(&unit, "攻撃不可");
    a.ints[kBanType] = 2;
    a.ints[kTargetChangeId] = 5;
    a.ints[kJammingType] = 1;
    a.bools[kGuidanceJamming] = true;
    FakeCardEffect& b = effects.make(&unit, "インスピレーション");
    b.ints[kBanType] = 3;
    b.ints[kTargetChangeId] = 6;
    b.ints[kTargetChangeCondition] = 1;
    b.bools[kMpGainBan] = true;
    unit.list.add(&a);
    unit.list.add(&b);
    EXPECT_EQ(unit.list.getBanType(), 2);      // the first
    EXPECT_EQ(unit.list.getTargetChangeId(), 6);  // the last
    EXPECT_EQ(unit.list.findTargetChangeEffect(), &b);
    // Only b has a change condition. Neither effect asks for a change of action, so that query
    // answers null.
    EXPECT_EQ(unit.list.findConditionChangeEffect(), &b);
    EXPECT_EQ(unit.list.findActionChangeEffect(), nullptr);
    EXPECT_EQ(unit.list.getJammingType(), 1);
    EXPECT_TRUE(unit.list.isGuidanceJammed());
    EXPECT_FALSE(unit.list.isCommunicationJammed());
    EXPECT_TRUE(unit.list.isMpGainBanned());
    EXPECT_TRUE(unit.list.isAttackBanned());
    EXPECT_FALSE(unit.list.isUseBanned());
    // Finished effects leave the queries but not the name flags.
    b.finish();
    EXPECT_FALSE(unit.list.isMpGainBanned());
    // With b finished the last remaining change is that of a.
    EXPECT_EQ(unit.list.getTargetChangeId(), 5);
    EXPECT_TRUE(unit.list.hasInspiration());
    const CardEffectObjectList::Status status = unit.list.readStatus();
    // The finished effect still counts, since it is in the list until it is removed.
    EXPECT_EQ(status.effectCount, 2);
    EXPECT_EQ(status.banType, 2);
    EXPECT_TRUE(status.inspiration);
    EXPECT_FALSE(status.useBanned);
}

TEST_F(List, ThePilotRecordIsTheLastParameterCopyElseTheDeckLinesPilotElseTheDefault) {
    EXPECT_EQ(unit.list.getPilotRecord().id, PilotSpecDB::defaultRecord().id);
    EXPECT_EQ(unit.list.getPilotRecord().name, PilotSpecDB::defaultRecord().name);
    FakeCardDeck deck;
    deck.entries.resize(1);
    FakeCard pilotCard;
    deck.entries[0].pilotCard = &pilotCard;
    battle.deck = &deck;
    // The addresses are compared: the answer must be the table's own record, not a copy of it.
    EXPECT_EQ(&unit.list.getPilotRecord(), &PilotSpecDB::getInstance()->find(pilotCard.getPilotId()));
    unit.setDeckIndex(3);  // no such line: the default
    EXPECT_EQ(&unit.list.getPilotRecord(), &PilotSpecDB::defaultRecord());
    PilotSpec first, second;
    first.melee = 11;
    second.melee = 22;
    FakeCardEffect& a = effects.make(&unit, "パラメーターコピー効果");
    FakeCardEffect& b = effects.make(&unit, "パラメーターコピー効果");
    a.setPilotRecord(first);
    b.setPilotRecord(second);
    unit.list.add(&a);
    unit.list.add(&b);
    // The copies win over the deck, whose line is still missing at this point.
    EXPECT_EQ(unit.list.getPilotRecord().melee, 22);
    b.finish();
    // A finished copy is passed over, and the earlier one takes its place before the deck or the
    // default is asked.
    EXPECT_EQ(unit.list.getPilotRecord().melee, 11);
}

// ------------------------------------------------------------ in a frame

namespace {

// Gives the drawing test a suite of its own: googletest wants one fixture class for each suite
// name, and List is already taken.
class ListDraw : public EffectScene {};

}  // namespace

TEST_F(ListDraw, AHitUpEffectShowsItsVisualUntilTheEffectFinishes) {
    // Every picture asked for becomes a plain white 4 x 4 texture, so whatever the visual draws
    // shows against the black background.
    StatusArt art([this](const char*, size_t) {
        return std::make_unique<AdoptedTexture>(
            d3d9test::makeTexture(device, 4, 4, D3DFMT_A8R8G8B8, [](UINT, UINT) { return kWhite; }));
    });
    EffectBattle battle;
    QZCommonLib::AutonomousObjectList objects(64);
    battle.objects = &objects;
    EffectUnit& unit = battle.unit(0, 1, 0, 0, 0);
    unit.radius = 10;
    lookAt({0, 10, -60}, {0, 10, 0}, {0, 1, 0});
    // Each call also moves the objects on by 0.1 s, so calling it repeatedly is what lets the
    // visual play. Alpha is masked out before a pixel is compared with black.
    const auto litPixels = [&] {
        objects.update(0.1f);
        objects.flush();
        clear(0xFF000000);
        objects.drawTranslucentAll();
        int lit = 0;
        for (D3DCOLOR c : pixels()) lit += (c & 0x00FFFFFF) != 0 ? 1 : 0;
        return lit;
    };
    EXPECT_EQ(litPixels(), 0);
    auto* up = battle.start(new CardEffectObjectVariable(&unit));
    up->setInt(kEffectRangeType, 1);
    up->setFloat(kEffectTime, 1);
    // Walks the hit keys as neighbouring numbers from the first to the last. The mean of 60 is
    // what makes the visual appear.
    for (int key = kCcHit; key <= kBombHit; ++key) up->setFloat(key, 60);
    // The keys were set after the start, so the targets are dropped and resolved again with the
    // range type now in place.
    up->getTargets().clear();
    up->resolveTargets();
    up->attachToTargets();
    int shown = 0;
    // The brightest of five frames counts, as a single frame may show little of the visual.
    for (int i = 0; i < 5; ++i) shown = std::max(shown, litPixels());
    EXPECT_GT(shown, 50);
    battle.run(1.0f);
    EXPECT_TRUE(battle.logicEffects.empty());
    int left = 0;
    // Six seconds of frames let the visual play out; only the last one has to be dark.
    for (int i = 0; i < 60; ++i) left = litPixels();
    EXPECT_EQ(left, 0);
    objects.clear();
}

// ------------------------------------------------------------ threads

TEST(ThreadedCardEffectObjectList, TheMainThreadsStatusReadAndTheLogicTickRunClean) {
    EffectBattle battle;
    QZCommonLib::CriticalSection lock;
    // The battle hands out the same lock that the logic thread takes below, so the status read and
    // the work of a round exclude each other.
    battle.cardEffectLock = &lock;
    EffectUnit& unit = battle.unit(0, 1, 0, 0, 0);
    std::atomic<bool> stop{false};
    std::thread logic([&] {
        for (int round = 0; round < 400; ++round) {
            // Taken anew in each round, which gives the reader its chance between two rounds.
            const QZCommonLib::CriticalSection::Guard guard(lock);
            auto* effect = battle.start(new CardEffectObjectVariable(&unit));
            effect->setInt(kEffectRangeType, 1);
            // Two ticks long, so an effect outlives the round that made it and ends in the next.
            // The list keeps both gaining and losing effects while it is read.
            effect->setFloat(kEffectTime, 0.2f);
            // The names alternate so that the flags in the status change as well.
            effect->setText(kSpecialProcessName, cp932(round % 2 == 0 ? "使用不可" : "インスピレーション"));
            effect->getTargets().clear();
            effect->resolveTargets();
            effect->attachToTargets();
            unit.list.tick(0.1f);
            tickLogicEffects(battle.logicEffects, 0.1f);
        }
        stop = true;
    });
    int reads = 0;
    while (!stop) {
        const CardEffectObjectList::Status status = unit.list.readStatus();
        EXPECT_LE(status.effectCount, CardEffectObjectList::kCapacity);
        ++reads;
    }
    // The thread uses the battle and the lock by reference, so it has to end before they are
    // destroyed.
    logic.join();
    // With no read at all the two threads would never have met.
    EXPECT_GT(reads, 0);
}
