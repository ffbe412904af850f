// The condition test of each condition type around its threshold, and the
// attack class of the action cards.
#include "CardTableFixture.h"

#include "tests/support/GameDoubles.h"

#include "game/cards/ConditionCard.h"
#include "game/units/PlatoonInfo.h"

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

// Condition cards 2000 + type at threshold 50, and types 6 and 10 also at
// threshold 5 and 150 (cards 2106 and 2110).
const std::string kConditions = CardTableTest::kBaseHeader +
                                ",\"条件タイプ(値)\n（名称から自動入力）\",\"しきい値\n（指定値以下）\"\n" +
                                [] {
                                    // Twelve cards, one for each type from 0 to 11: the loop
                                    // number gives both the id and the type column, so type 7
                                    // becomes card 2007 with ",7,50". Types 0, 1 and 11 are in the
                                    // table so that the cases can show their cards holding for no
                                    // one, even at HP 0.
                                    std::string lines;
                                    for (int type = 0; type <= 11; ++type)
                                        lines += CardTableTest::line(std::to_string(2000 + type), "条件", "ConditionFactory",
                                                                     "Condition", "," + std::to_string(type) + ",50");
                                    // The default platoon has exactly 5 points, so this card sits
                                    // on its threshold. Points are compared as written, not as a
                                    // percentage: 5 holds and 5.5 does not.
                                    lines += CardTableTest::line("2106", "点", "ConditionFactory", "Condition", ",6,5");
                                    lines += CardTableTest::line("2110", "距離", "ConditionFactory", "Condition", ",10,150");
                                    return lines;
                                }();

// The unit (side 1, HP 100 of 100) with its target, platoon and side lists.
struct Situation {
    // Declared before the units because they take its address; members are destroyed in reverse
    // order, so it also outlives them.
    FakeGameInformation game;
    PlatoonInfo platoon{nullptr, 1, 0, 4};
    FakeCommandUnit unit{1, &game};
    FakeCommandUnit target{0, &game};
    FakeCommandUnit members[2]{FakeCommandUnit(1, &game), FakeCommandUnit(1, &game)};
    std::vector<std::unique_ptr<FakeCommandUnit>> others;

    // The defaults put points, time and distance exactly on a threshold (5 points, half the time,
    // 150 m) and leave all HP at 100. A case therefore changes one thing to cross a limit, or
    // nothing at all to test the limit itself.
    Situation() {
        game.playerPlatoon = &platoon;
        unit.bestTarget = &target;
        target.position = {0, 0, 150};
        for (int32_t i = 0; i < 2; ++i) {
            // setMember gets no slot number, so the unit must carry its deck index before it is
            // handed over; cards 2004 and 2005 then look at members 0 and 1.
            members[i].setDeckIndex(i);
            platoon.setMember(&members[i]);
        }
        // 250 of 500 gone leaves 50 %, which still holds. The case with 245 gone leaves 255 / 500
        // = 51 %, which does not.
        game.elapsed = 250;
        game.timeLimit = 500;
        platoon.setPoints(5);
    }
    // Four units of the side, active ones first.
    void fill(IGameInformation::UnitList& list, int side, int active) {
        for (int i = 0; i < 4; ++i) {
            // The list receives plain pointers while this vector owns the units. Each unit has its
            // own allocation, so growth of the vector does not move those already listed.
            others.push_back(std::make_unique<FakeCommandUnit>(side, &game));
            // With active = 2 the units are on, on, off, off: 2 / 4 = 50 %, the last share that
            // holds. With 3 it is 75 %.
            others.back()->active = i < active;
            list.push_back(others.back().get());
        }
    }
};

}  // namespace

// The limits are not all alike: own HP must be strictly below its threshold (49 holds, 50 does
// not), while target, member, points, time, unit share and distance still hold when equal to
// theirs. A missing target, platoon, time limit or unit list makes the condition false.
TEST_F(CardTableTest, ConditionsHoldAtAndAroundTheirThresholds) {
    load(kConditions);
    // Comparisons with NaN are false, so a check turned round into "not above the threshold" would
    // wrongly hold for it. The two NaN rows catch that.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        int card;
        std::function<void(Situation&)> setUp;
        bool holds;
    } cases[] = {
        {"own HP 0.49 below 50 %", 2002, [](Situation& s) { s.unit.hp = 49; }, true},
        {"own HP 0.5 not below 50 %", 2002, [](Situation& s) { s.unit.hp = 50; }, false},
        {"own HP not a number", 2002, [nan](Situation& s) { s.unit.hp = nan; }, false},
        {"target HP 0.5 at most 50 %", 2003, [](Situation& s) { s.target.hp = 50; }, true},
        {"target HP 0.51", 2003, [](Situation& s) { s.target.hp = 51; }, false},
        {"target HP not a number", 2003, [nan](Situation& s) { s.target.hp = nan; }, false},
        {"no target", 2003, [](Situation& s) { s.unit.bestTarget = nullptr; }, false},
        {"member 0 at 0.5", 2004, [](Situation& s) { s.members[0].hp = 50; }, true},
        {"member 0 at 0.51", 2004, [](Situation& s) { s.members[0].hp = 51; }, false},
        {"member 1 at 0.49", 2005, [](Situation& s) { s.members[1].hp = 49; }, true},
        {"member 1 at full HP", 2005, [](Situation&) {}, false},
        {"no platoon", 2004, [](Situation& s) { s.game.playerPlatoon = nullptr; }, false},
        {"points 5 at most 50 as written", 2006, [](Situation&) {}, true},
        {"points 5 at most 5", 2106, [](Situation&) {}, true},
        {"points 5.5 above 5", 2106, [](Situation& s) { s.platoon.setPoints(5.5f); }, false},
        {"points without a platoon", 2106, [](Situation& s) { s.game.playerPlatoon = nullptr; }, false},
        {"half the time left", 2007, [](Situation&) {}, true},
        {"51 % of the time left", 2007, [](Situation& s) { s.game.elapsed = 245; }, false},
        {"no time limit", 2007, [](Situation& s) { s.game.timeLimit = 0; }, false},
        {"2 of 4 friends active", 2008, [](Situation& s) { s.fill(s.game.side1Units, 1, 2); }, true},
        {"3 of 4 friends active", 2008, [](Situation& s) { s.fill(s.game.side1Units, 1, 3); }, false},
        {"no friends listed", 2008, [](Situation&) {}, false},
        {"2 of 4 enemies active", 2009, [](Situation& s) { s.fill(s.game.side0Units, 0, 2); }, true},
        {"3 of 4 enemies active", 2009, [](Situation& s) { s.fill(s.game.side0Units, 0, 3); }, false},
        {"no enemies listed", 2009, [](Situation&) {}, false},
        {"target at 150 m, at most 150", 2110, [](Situation&) {}, true},
        {"target at 151 m", 2110, [](Situation& s) { s.target.position.z = 151; }, false},
        {"target at 50 m, at most 50 as written", 2010, [](Situation& s) { s.target.position.z = 50; }, true},
        {"no target to measure", 2110, [](Situation& s) { s.unit.bestTarget = nullptr; }, false},
        {"type 0", 2000, [](Situation& s) { s.unit.hp = 0; }, false},
        {"type 1", 2001, [](Situation& s) { s.unit.hp = 0; }, false},
        {"type 11", 2011, [](Situation& s) { s.unit.hp = 0; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new situation for each row, so no change carries over into the next.
        Situation s;
        c.setUp(s);
        const AbstractCard* card = CardTable::instance().find(c.card);
        // Stops the whole test when the card is absent, before the pointer is used.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->check(&s.unit), c.holds);
    }
    // A unit outside a battle, and none, meet no condition.
    FakeCommandUnit alone(1);
    // HP 0 would satisfy card 2002 in a battle, so a false answer can only come from the missing
    // game information.
    alone.hp = 0;
    EXPECT_FALSE(CardTable::instance().find(2002)->check(&alone));
    EXPECT_FALSE(CardTable::instance().find(2002)->check(nullptr));
}

TEST_F(CardTableTest, ActionCardsGiveTheAttackClassOfTheirMovementType) {
    mountShippedTables();
    // Indexed by movement type, which is the id less one: card 1 has type 0 and class 2, card 3
    // has type 2 and class 1.
    const int classes[] = {2, 0, 1, 1, 1};
    for (int id = 1; id <= 5; ++id) {
        const AbstractCard* card = findCard(id);
        // An assertion because the next line relies on it: the class is looked up by id, which is
        // right only while ids and movement types run in step.
        ASSERT_EQ(card->getMoveAIType(), id - 1);
        EXPECT_EQ(card->getAttackClass(), classes[id - 1]) << id;
    }
}
