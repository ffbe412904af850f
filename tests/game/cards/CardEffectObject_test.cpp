// Card effects: the tick's time rules (instant, permanent, item enhancement,
// the clipped last step, the special process asked until known), the rebound
// and its clean deletion, an effect added from inside the locked effect tick,
// the variable effect's settable keys, target resolution over a fixture of
// eight units for every range type, the random pick of types 28 to 31, the
// best-unit rule and the clash test.
#include "tests/support/CardEffectBattle.h"

#include "game/cards/CardEffectObject.h"
#include "game/cards/CardEffectObjectVariable.h"
#include "game/cards/CardPropertyKey.h"
#include "game/units/PlatoonInfo.h"

#include <cp932.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// A card of the table of a given kind (6 item, 3 pilot).
class KindCard : public FakeDeckCard {
public:
    explicit KindCard(int kind) : kind_(kind) {}
    // The kind comes from the test, so the same card block can be tried as an item or as a pilot.
    int getCardType() const override { return kind_; }

private:
    int kind_;
};

// A variable effect that counts how often its special process is asked for
// and how often its "看破" step runs.
class CountingEffect : public CardEffectObjectVariable {
public:
    using CardEffectObjectVariable::CardEffectObjectVariable;
    int asked = 0, seeThroughs = 0;
    // Counts and then passes the question on, so the real lookup of the name still decides whether
    // the process is known.
    bool runSpecialProcess(int32_t context) override {
        ++asked;
        return CardEffectObjectVariable::runSpecialProcess(context);
    }
    // Replaces the step and does not call the base, so only the count is left of it.
    void seeThrough() override { ++seeThroughs; }
};

std::string cp932(const char* text) { return platform::utf8ToCp932(text); }

// A unit's item enhancement of value, from an effect the battle owns.
void giveItemEnhancement(EffectBattle& battle, EffectUnit& unit, float value) {
    // The keys are set before the start, so the start already finds range type 1, the user alone.
    // The time of -1 keeps the enhancement for the whole test.
    auto* boost = new CardEffectObjectVariable(&unit);
    boost->setInt(kEffectRangeType, 1);
    boost->setFloat(kEffectTime, -1);
    boost->setFloat(kItemBoost, value);
    battle.start(boost);
}

// Ticks of dt until the effect finishes; the seconds it ran, or -1 after limit.
float lifetime(ICardEffectObject& effect, float dt, float limit) {
    // The small margin keeps the last step in the loop when rounding has carried t just past the
    // limit. The answer is always a whole number of steps, so an effect finished by its first tick
    // lasts dt.
    for (float t = dt; t <= limit + 1e-3f; t += dt) {
        effect.tick(0, dt);
        if (effect.isFinished()) return t;
    }
    return -1;
}

}  // namespace

// ------------------------------------------------------------ the tick

TEST(CardEffectTick, EffectTimesAsATable) {
    struct Case {
        const char* what;
        int kind;           // 0 variable, else a card of that kind
        float time;         // 効果時間
        float enhancement;  // the user's item enhancement
        float lasts;        // seconds until finished, -1 never within 100 s
    };
    // Only the item card is scaled: 10 * (1 + 50 / 100) = 15 seconds. The instant effect ends with
    // the first tick of 0.5 s, and the pilot and variable effects keep their 10 seconds under the
    // same enhancement.
    const Case cases[] = {
        {"instant", 0, 0, 0, 0.5f},
        {"permanent", 0, -1, 0, -1},
        {"item, enhancement 50", 6, 10, 50, 15},
        {"item, no enhancement", 6, 10, 0, 10},
        {"pilot effect, never scaled", 3, 10, 50, 10},
        {"variable effect, never scaled", 0, 10, 50, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectBattle battle;
        EffectUnit& user = battle.unit(0, 1, 0, 0, 0);
        if (c.enhancement != 0) giveItemEnhancement(battle, user, c.enhancement);
        KindCard card(c.kind);
        card.block().effectTime = c.time;
        CardEffectObject fromCard(&user, &card, 0);
        CardEffectObjectVariable variable(&user);
        variable.setFloat(kEffectTime, c.time);
        // Both effects are made in each case but only one is ticked. The cast gives the two
        // branches a common type.
        ICardEffectObject& effect = c.kind != 0 ? static_cast<ICardEffectObject&>(fromCard) : variable;
        EXPECT_FLOAT_EQ(lifetime(effect, 0.5f, 100), c.lasts);
    }
}

TEST(CardEffectTick, AnInstantEffectRunsItsProcessOnceAndTheLastStepIsClipped) {
    EffectBattle battle;
    EffectUnit& user = battle.unit(0, 1, 0, 0, 0);
    // No effect time is set, and an unset time reads as 0, which means instant.
    CountingEffect instant(&user);
    instant.setText(kSpecialProcessName, cp932("看破"));
    instant.tick(0, 0.1f);
    EXPECT_TRUE(instant.isFinished());
    // A tick after the finish must not run the process a second time.
    instant.tick(0, 0.1f);
    EXPECT_EQ(instant.seeThroughs, 1);
    EXPECT_EQ(instant.asked, 1);

    CardEffectObjectVariable timed(&user);
    timed.setFloat(kEffectTime, 10);
    // 9.9 s plus a tick of 0.3 s would be 10.2 s. The step is cut so that the elapsed time ends at
    // exactly 10 and nothing remains.
    timed.setElapsed(9.9f);
    timed.tick(0, 0.3f);
    EXPECT_FLOAT_EQ(timed.getElapsed(), 10);
    EXPECT_TRUE(timed.isFinished());
    EXPECT_FLOAT_EQ(timed.getRemaining(), 0);
}

TEST(CardEffectTick, AnUnknownProcessNameIsAskedEveryTickAKnownOneOnce) {
    EffectBattle battle;
    EffectUnit& user = battle.unit(0, 1, 0, 0, 0);
    CountingEffect unknown(&user), known(&user);
    unknown.setText(kSpecialProcessName, cp932("小HPで攻撃UP"));  // read by the lists, not a process
    known.setText(kSpecialProcessName, cp932("看破"));
    for (CountingEffect* e : {&unknown, &known}) {
        // Permanent, so that both are still running in all three ticks.
        e->setFloat(kEffectTime, -1);
        for (int i = 0; i < 3; ++i) e->tick(0, 0.1f);
    }
    // An unknown name is asked again in each tick, three times in all. The known one is settled by
    // the first answer, and its step does not run again.
    EXPECT_EQ(unknown.asked, 3);
    EXPECT_EQ(known.asked, 1);
    EXPECT_EQ(known.seeThroughs, 1);
}

// ------------------------------------------------------------ rebound

TEST(CardEffectRebound, AnExpiringReboundLeavesItsScaledPermanentEffectOnEachFormerTarget) {
    EffectBattle battle;
    EffectUnit& user = battle.unit(0, 1, 0, 0, 0);
    EffectUnit& mate = battle.unit(0, 1, 1, 10, 0);
    auto* rebound = battle.start(new CardEffectObjectVariable(&user));
    rebound->setText(kCardName, "Card");
    rebound->setText(kSpecialProcessName, cp932("リバウンド"));
    // The factor for what is left behind: 30 * -0.5 = -15 on the attack key.
    rebound->setFloat(kSpecialValue, -0.5f);
    rebound->setFloat(kCcAtk, 30);
    rebound->setFloat(kEffectTime, 1);
    rebound->setInt(kEffectRangeType, 3);
    // The start came before the keys, so the targets are emptied and resolved again for range type
    // 3, the user's group.
    rebound->getTargets().clear();
    rebound->resolveTargets();
    rebound->attachToTargets();
    // The parentheses around the vector keep the macro from splitting its arguments at the comma
    // in the braces.
    ASSERT_EQ(rebound->getTargets(), (std::vector<ICommandUnit*>{&user, &mate}));
    // The rebound itself is never summed.
    EXPECT_EQ(user.list.sumParameter(kCcAtk, 0), 0);

    battle.run(1.0f);
    // The rebound is gone and one effect has taken its place, not one for each target.
    ASSERT_EQ(battle.logicEffects.size(), 1u);
    ICardEffectObject* left = battle.logicEffects[0];
    EXPECT_EQ(left->getText(kCardName), cp932("R)") + "Card");
    EXPECT_EQ(left->getFloat(kEffectTime), -1);
    // Type 0 finds no targets, so the new effect holds just those handed over by the rebound.
    EXPECT_EQ(left->getInt(kEffectRangeType), 0);
    for (EffectUnit* u : {&user, &mate}) {
        // Both lists hold the same object.
        EXPECT_EQ(u->list.getEffects(), std::vector<ICardEffectObject*>{left});
        EXPECT_FLOAT_EQ(u->list.sumParameter(kCcAtk, 0), -15);
    }
    battle.run(100);
    EXPECT_EQ(battle.logicEffects.size(), 1u);  // permanent

    // Its deletion leaves both lists: nothing refers to it afterwards.
    left->finish();
    battle.run(0.1f);
    EXPECT_TRUE(battle.logicEffects.empty());
    for (EffectUnit* u : {&user, &mate}) {
        EXPECT_TRUE(u->list.getEffects().empty());
        EXPECT_EQ(u->list.sumParameter(kCcAtk, 0), 0);
    }
}

TEST(CardEffectRebound, ARegistrationInsideTheLockedEffectTickDoesNotWait) {
    EffectBattle battle;
    QZCommonLib::CriticalSection lock;
    // The session's lock is the one that a registration takes, so adding an effect during the tick
    // meets a lock its own thread already holds.
    battle.cardEffectLock = &lock;
    EffectUnit& user = battle.unit(0, 1, 0, 0, 0);
    auto* rebound = new CardEffectObjectVariable(&user);
    rebound->setText(kSpecialProcessName, cp932("リバウンド"));
    rebound->setFloat(kSpecialValue, 1);
    rebound->setFloat(kCcHit, 10);
    // An instant rebound ends in the very first tick, so its successor is registered inside that
    // tick, under the lock.
    rebound->setFloat(kEffectTime, 0);
    rebound->setInt(kEffectRangeType, 1);
    battle.start(rebound);
    // The logic thread's effect step, holding the lock as the session does.
    auto ticked = std::async(std::launch::async, [&] {
        const QZCommonLib::CriticalSection::Guard guard(lock);
        tickLogicEffects(battle.logicEffects, 0.1f);
    });
    if (ticked.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        std::fputs("the effect tick waited on the lock it holds\n", stderr);
        // Leaving normally would not work: the destructor of the future waits for the blocked
        // thread. _Exit ends the process without running destructors.
        std::_Exit(1);  // the blocked thread still uses the test's objects
    }
    ticked.get();
    ASSERT_EQ(battle.logicEffects.size(), 1u);
    EXPECT_EQ(user.list.getEffects(), std::vector<ICardEffectObject*>{battle.logicEffects[0]});
    // The factor is 1, so the hit value of 10 carries over as it is.
    EXPECT_FLOAT_EQ(user.list.sumParameter(kCcHit, 0), 10);
}

// ------------------------------------------------------------ variable effects

TEST(CardEffectVariable, OnlyTheListedKeysCanBeSet) {
    EffectUnit user;
    CardEffectObjectVariable effect(&user);
    // All three kinds are written to every key before anything is read, so a value that landed
    // under a wrong key or type would show below.
    for (int key = 0; key < kCardPropertyKeyCount; ++key) effect.setFloat(key, 7);
    for (int key = 0; key < kCardPropertyKeyCount; ++key) effect.setInt(key, 3);
    for (int key = 0; key < kCardPropertyKeyCount; ++key) effect.setText(key, "t" + std::to_string(key));
    for (int key = 0; key < kCardPropertyKeyCount; ++key) {
        SCOPED_TRACE(key);
        // The keys that take a number; the others must still read 0.
        const bool floatSet = key == 4 || key == 6 || key == 8 || (key >= 11 && key <= 41) || key == 50 || key == 51;
        EXPECT_EQ(effect.getFloat(key), floatSet ? 7 : 0);
        if (key != kCardId) {
            EXPECT_EQ(effect.getInt(key), key == 5 ? 3 : 0);
        }
        // Only these two keys take a text, the others stay empty.
        const bool textSet = key == 1 || key == 49;
        EXPECT_EQ(effect.getText(key), textSet ? "t" + std::to_string(key) : std::string());
    }
    // No card stands behind a variable effect, so there is no source, its kind is 0 and its flags
    // read false.
    EXPECT_EQ(effect.getSourceCard(), nullptr);
    EXPECT_EQ(effect.getCardType(), 0);
    EXPECT_FALSE(effect.getBool(kMpGainBan));
}

// ------------------------------------------------------------ targets

namespace {

// Eight units: side 0 with group 1 (deck lines 0 to 3; 2 destroyed, 3
// hidden) and a group-3 unit; side 1 with group 2 (facing group 1) and a
// group-4 unit. Best targets: U0 and U3 and F at E0, U1 at E1, E0 and E2 at
// U0, E1 at U1. HP 100 except U1 and U3 at 50.
class Targets : public testing::Test {
protected:
    Targets()
        : u0(battle.unit(0, 1, 0, 0, 0)),
          u1(battle.unit(0, 1, 1, 30, 0)),
          u2(battle.unit(0, 1, 2, 100, 0)),
          u3(battle.unit(0, 1, 3, 0, 40)),
          f(battle.unit(0, 3, 0, -20, 0)),
          e0(battle.unit(1, 2, 0, 0, 45)),
          e1(battle.unit(1, 4, 1, 200, 0)),
          e2(battle.unit(1, 2, 2, 20, 20)) {
        // Entered in both directions, so that each group finds the one it faces.
        battle.opposingGroups = {{1, 2}, {2, 1}, {3, 4}, {4, 3}};
        u2.active = false;
        u3.visible = false;
        // Equal on purpose: the search for the lowest HP has to settle a tie.
        u1.hp = u3.hp = 50;
        u0.bestTarget = u3.bestTarget = f.bestTarget = &e0;
        u1.bestTarget = &e1;
        e0.bestTarget = e2.bestTarget = &u0;
        e1.bestTarget = &u1;
        // The platoon types find their platoons through these two units.
        battle.platoons = {{&u0, &own}, {&e0, &theirs}};
    }

    // Resolves a fresh effect used by U0. The platoons are kept in the fixture because the effect
    // is gone when the call returns. The default radius of 50 around U0 takes in U1 at 30, F at
    // 20, E0 at 45 and E2 at about 28, but neither U2 at 100 nor E1 at 200.
    std::vector<ICommandUnit*> resolve(int type, float radius = 50) {
        CardEffectObjectVariable effect(&u0);
        effect.setInt(kEffectRangeType, type);
        effect.setFloat(kEffectRadius, radius);
        effect.resolveTargets();
        platoons = effect.getTargetPlatoons();
        return effect.getTargets();
    }

    // Must stay before the references, which the constructor binds to units made by it.
    EffectBattle battle;
    EffectUnit &u0, &u1, &u2, &u3, &f, &e0, &e1, &e2;
    PlatoonInfo own{nullptr, 0, 1, 4}, theirs{nullptr, 1, 2, 4};
    std::vector<PlatoonInfo*> platoons;
};

}  // namespace

TEST_F(Targets, EveryRangeTypeAsATable) {
    using L = std::vector<ICommandUnit*>;
    // Type 6 measures from the user, type 5 from the best target E0. From there U1 is about 54
    // away and drops out, while F at about 49 stays in. Types 18 and 33 are the same two without
    // the user. U3 is hidden and U2 destroyed, so neither appears in any row.
    const std::map<int, L> expected = {
        {0, {}},
        {1, {&u0}},
        {2, {&e0}},
        {3, {&u0, &u1}},
        {4, {&e0, &e2}},
        {5, {&u0, &f, &e0, &e2}},
        {6, {&u0, &u1, &f, &e0, &e2}},
        {7, {&u0, &u1, &f, &e0, &e1, &e2}},
        {8, {&e0, &e2}},
        {9, {&u0, &f}},
        {10, {&u0}},
        {11, {&u1}},
        {12, {}},
        {13, {}},
        {14, {&u1}},  // u1 and u3 tie at the lowest HP: the earlier wins
        {15, {}},
        {16, {}},
        {17, {}},
        {18, {&u1, &f, &e0, &e2}},
        {19, {&u1}},
        {20, {&u1, &f}},
        {21, {&u1, &e0, &e2}},
        {22, {&u1, &f, &e0, &e1, &e2}},
        {23, {&u0, &u1, &f}},
        {24, {&e0, &e1, &e2}},
        {25, {&e0, &e2}},
        {26, {&u0, &u1}},
        {27, {&u1}},
        {28, {}},
        {29, {}},
        {30, {}},
        {31, {}},
        {32, {&e0, &e2}},
        {33, {&f, &e0, &e2}},
        {34, {}},
    };
    for (const auto& [type, units] : expected) {
        SCOPED_TRACE(type);
        EXPECT_EQ(resolve(type), units);
        // Types 15 to 17 answer with platoons instead of units: the own, the enemy's, and both in
        // that order.
        const std::vector<PlatoonInfo*> expectedPlatoons =
            type == 15 ? std::vector<PlatoonInfo*>{&own}
            : type == 16 ? std::vector<PlatoonInfo*>{&theirs}
            : type == 17 ? std::vector<PlatoonInfo*>{&own, &theirs}
                         : std::vector<PlatoonInfo*>{};
        EXPECT_EQ(platoons, expectedPlatoons);
    }
}

TEST_F(Targets, TheBestTargetTypesNeedAnActiveBestTargetAndTheEnemyPlatoonAnEnemy) {
    // E0 is still set as the best target but destroyed, which must count as having none.
    e0.active = false;
    for (int type : {2, 5, 32, 33}) EXPECT_TRUE(resolve(type).empty()) << type;
    u0.bestTarget = nullptr;
    // Type 9 gives the units that share the user's best target. A user without one gets an empty
    // answer.
    EXPECT_TRUE(resolve(9).empty());
    // With no enemy unit left there is none to lead to the enemy's platoon, so type 17 gives just
    // the own one.
    battle.side1Units.clear();
    resolve(17);
    EXPECT_EQ(platoons, std::vector<PlatoonInfo*>{&own});
}

TEST_F(Targets, EgoismAlwaysReachesTheGroupAndAnItemCardsReachGrowsWithEnhancement) {
    FakeDeckCard egoism;
    egoism.block().specialProcess = cp932("利己主義＿命中型");
    // Type 7 would reach every visible living unit; the name of the process overrides it and
    // leaves the group.
    egoism.block().rangeType = 7;
    CardEffectObject selfish(&u0, &egoism, 0);
    selfish.resolveTargets();
    EXPECT_EQ(selfish.getTargets(), (std::vector<ICommandUnit*>{&u0, &u1}));

    KindCard item(6);
    item.block().rangeType = 6;
    // At 25 only F, 20 away, is in reach besides the user.
    item.block().effectRadius = 25;
    CardEffectObject plain(&u0, &item, 0);
    plain.resolveTargets();
    EXPECT_EQ(plain.getTargets(), (std::vector<ICommandUnit*>{&u0, &f}));
    // An enhancement of 100 doubles the radius to 50, which brings in U1, E0 and E2 as well.
    giveItemEnhancement(battle, u0, 100);
    CardEffectObject enhanced(&u0, &item, 0);
    enhanced.resolveTargets();
    EXPECT_EQ(enhanced.getTargets(), (std::vector<ICommandUnit*>{&u0, &u1, &f, &e0, &e2}));
}

TEST_F(Targets, TypesTwentyEightToThirtyOnePickOneCandidateByTheSeededRand) {
    // The picks go by life alone: the hidden U3 is a candidate here, and distance does not matter,
    // as E1 at 200 shows. Type 28 is the one that wants a destroyed mate.
    const std::map<int, std::vector<ICommandUnit*>> candidates = {
        {28, {&u2}},
        {29, {&u0, &u1, &u3}},
        {30, {&e0, &e2}},
        {31, {&u0, &u1, &u3, &f, &e0, &e1, &e2}},
    };
    for (unsigned seed : {1u, 7u, 12345u}) {
        for (const auto& [type, from] : candidates) {
            SCOPED_TRACE(std::to_string(type) + " seed " + std::to_string(seed));
            std::srand(seed);
            // The expected index is the first number of the seed, modulo the candidates. Seeding
            // again lets the effect draw the same number, so the test holds only while the pick
            // makes one draw over candidates in this order.
            const size_t index = static_cast<size_t>(std::rand()) % from.size();
            std::srand(seed);
            CardEffectObjectVariable effect(&u0);
            effect.setInt(kEffectRangeType, type);
            effect.collectTargets();
            EXPECT_EQ(effect.getTargets(), std::vector<ICommandUnit*>{from[index]});
            // Resolution adds nothing to the pick.
            effect.resolveTargets();
            EXPECT_EQ(effect.getTargets().size(), 1u);
        }
    }
    // With U2 alive type 28 has no candidate, and the pick must end without a target.
    u2.active = true;
    CardEffectObjectVariable none(&u0);
    none.setInt(kEffectRangeType, 28);
    none.collectTargets();
    EXPECT_TRUE(none.getTargets().empty());
}

TEST_F(Targets, TheBestUnitNeedsAStrictlyHigherNonZeroScoreAndAnActiveCandidate) {
    FakeScoutScore scorer;
    std::map<ICommandUnit*, int32_t> scores = {{&u0, 0}, {&u1, 5}, {&u2, 9}, {&u3, 5}, {&f, 7}};
    // Reads the scores by reference, so the change made further down counts for the last search.
    scorer.rule = [&](ICommandUnit*, ICommandUnit* candidate, ICommandUnit*) { return scores[candidate]; };
    CardEffectObjectVariable effect(&u0);
    // U1 and U3 tie at 5, and the earlier one stays because a later one must be strictly higher.
    EXPECT_EQ(effect.findBestUnit(&u0, &u0, scorer, {&u0, &u1, &u2, &u3}), &u1);  // u2 is destroyed
    EXPECT_EQ(effect.findBestUnit(&u0, &u0, scorer, {&u3, &u1, &f}), &f);
    // A score of 0 means unsuited, even for the only candidate.
    EXPECT_EQ(effect.findBestUnit(&u0, &u0, scorer, {&u0}), nullptr);
    scores[&u1] = -3;  // negative scores win over none
    // U0 with its 0 is passed over, so the -3 of U1 is the first score that counts.
    EXPECT_EQ(effect.findBestUnit(&u0, &u0, scorer, {&u0, &u1}), &u1);
}

TEST_F(Targets, ALostLastTargetFinishesTheEffect) {
    CardEffectObjectVariable effect(&u0);
    effect.setInt(kEffectRangeType, 26);
    effect.setFloat(kEffectRadius, 50);
    // Permanent, so the loss of the targets is the only thing that can finish it.
    effect.setFloat(kEffectTime, -1);
    effect.resolveTargets();
    // U1 is still a target, so the effect goes on.
    effect.removeTarget(&u0);
    EXPECT_FALSE(effect.isFinished());
    effect.removeTarget(&u1);
    EXPECT_TRUE(effect.isFinished());
}

TEST_F(Targets, AClashCardAllowsAGapOfHitPointsUpToItsValue) {
    FakeDeckCard clash;
    clash.block().specialProcess = cp932("競り合い/攻撃対象");
    clash.block().specialValue = 30;
    CardEffectObject effect(&u0, &clash, 0);
    // U0 has 100 HP: against 70 the gap is exactly the 30 allowed, against 69 it is 31 and too
    // wide.
    e0.hp = 70;
    EXPECT_TRUE(effect.canApplyClash());
    e0.hp = 69;
    EXPECT_FALSE(effect.canApplyClash());
    // Without a best target there is no gap to compare, and the card may be used.
    u0.bestTarget = nullptr;
    EXPECT_TRUE(effect.canApplyClash());
}
