// The target selectors: each one's scores for candidates in a sighted-enemy
// memory and the unit the memory then chooses, and the cards that choose
// with them.
#include "CardTableFixture.h"

#include "tests/support/CardDoubles.h"

#include "game/cards/AbstractCard.h"
#include "game/cards/CardDeck.h"
#include "game/cards/TargetSelectors.h"
#include "game/units/PlatoonInfo.h"
#include "game/units/SightedEnemyMemory.h"
#include "game/units/UnitTable.h"

#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Side 1's unit at the origin, its platoon of four, and side 0's candidates
// on the x axis, sighted in order; side 0's deck gives the candidates'
// unit cards.
struct Field {
    FakeGameInformation game;
    PlatoonInfo platoon{nullptr, 1, 0, 4};
    FakeCommandUnit self{1, &game};
    std::vector<std::unique_ptr<FakeCommandUnit>> candidates;
    std::unique_ptr<FakeCommandUnit> member;  // side 1's member 2
    std::unique_ptr<FakeCommandUnit> helper;  // an argument unit of side 1
    WeaponSpec artillery, rifle;
    FakeDeckCard costly{3001}, cheap{3002};
    // Must stay below the two cards, since members are initialised in order and lines() takes
    // their addresses. The costs may be set later, in the constructor body, because the entries
    // hold pointers to the cards.
    CardDeck deck{lines()};

    Field() {
        game.playerPlatoon = &platoon;
        game.decks[0] = &deck;
        self.setUnitNumber(1);
        // Group 2 is what the supporter selector looks for; the rifle's group 1 serves as the
        // counterexample.
        artillery.cardGroup = 2;
        rifle.cardGroup = 1;
        costly.block().formationCost = 3;
        cheap.block().formationCost = 2;
    }
    std::vector<CardDeckEntry> lines() {
        // The braces set the other card slots to null, so a line holds a unit card and nothing
        // else.
        CardDeckEntry::Cards first{}, second{};
        first[CardDeckEntry::kUnit] = &costly;
        second[CardDeckEntry::kUnit] = &cheap;
        return {CardDeckEntry(0, first), CardDeckEntry(1, second)};
    }
    FakeCommandUnit& add(float x, float hp = 100) {
        candidates.push_back(std::make_unique<FakeCommandUnit>(0, &game));
        FakeCommandUnit& unit = *candidates.back();
        unit.position = {x, 0, 0};
        unit.hp = hp;
        // Counted after the insertion, so the candidates are numbered 11, 12 and so on, apart from
        // number 1 of the choosing unit.
        unit.setUnitNumber(10 + static_cast<int32_t>(candidates.size()));
        // No deck line unless a case sets one; the cost selector scores such a unit 0.
        unit.setDeckIndex(-1);
        return unit;
    }
    // The deck index is set before the platoon gets the unit, because setMember has no slot
    // argument. There is room for one member only: a second call would destroy the first.
    FakeCommandUnit& addMember(float x, bool active) {
        member = std::make_unique<FakeCommandUnit>(1, &game);
        member->position = {x, 0, 0};
        member->active = active;
        member->setDeckIndex(2);
        platoon.setMember(member.get());
        return *member;
    }
    // The helper joins neither the platoon nor the candidates; it matters only when a case returns
    // it as the argument.
    FakeCommandUnit& addHelper(float x) {
        helper = std::make_unique<FakeCommandUnit>(1, &game);
        helper->position = {x, 0, 0};
        return *helper;
    }
};

}  // namespace

// A score of 0 means "not eligible" and is skipped even when it is the highest: of 0, -40 and -20
// the memory takes -20. Distances and low HP are negated so that the nearest or weakest scores
// highest, and fractions are cut, so 100.9 and 100.4 both give -100.
TEST(TargetSelectors, EachScoresItsCandidatesAndTheMemoryTakesTheHighestNonZero) {
    constexpr int kNone = -1;
    const struct {
        const char* what;
        int targetType;
        std::function<ICommandUnit*(Field&)> setUp;  // adds the candidates; answers the argument
        // One score for each candidate in the order added; the chosen number below is an index
        // into the same order.
        std::vector<int32_t> scores;
        int chosen;
    } cases[] = {
        {"Nearest: 100.4 and 100.9 tie, the earlier wins", 0,
         [](Field& f) { f.add(100.9f); f.add(100.4f); return nullptr; }, {-100, -100}, 0},
        {"Nearest: a candidate at distance 0 is never chosen", 1,
         [](Field& f) { f.add(0); f.add(300); return nullptr; }, {0, -300}, 1},
        {"LowestHP: 0.5 HP is not eligible", 2,
         [](Field& f) { f.add(10, 0.5f); f.add(10, 40); f.add(10, 20); return nullptr; }, {0, -40, -20}, 2},
        {"HighestHP", 3, [](Field& f) { f.add(10, 0.5f); f.add(10, 40); f.add(10, 20); return nullptr; },
         {0, 40, 20}, 1},
        {"StrongerMech: costs 3 and 2 at 900 and 10; no deck line scores 0", 4,
         [](Field& f) {
             // Cost 3 at distance 900 gives 3 * 10000 - 900 = 29100, and cost 2 at distance 10
             // gives 19990. The dearer unit wins although it is much farther away.
             f.add(900).setDeckIndex(0);
             f.add(10).setDeckIndex(1);
             f.add(5);
             return nullptr;
         },
         {29100, 19990, 0}, 0},
        {"SupporterMech: artillery in the first three slots only", 5,
         [](Field& f) {
             f.add(50).spec.weapons[0] = &f.rifle;
             // Artillery in the third slot lifts the score to INT_MAX less the distance, so this
             // unit wins from 500 away over the others at 50 and 10.
             f.add(500).spec.weapons[2] = &f.artillery;
             // The fourth slot is not looked at, so this unit scores by its distance alone, -10.
             f.add(10).spec.weapons[3] = &f.artillery;
             return nullptr;
         },
         {-50, INT_MAX - 500, -10}, 1},
        {"FriendOf(2): the nearest to the active member", 8,
         [](Field& f) { f.addMember(1000, true); f.add(100); f.add(900); return nullptr; },
         {INT_MAX - 900, INT_MAX - 100}, 1},
        {"FriendOf(2): member 2 destroyed is the nearest to self", 8,
         [](Field& f) { f.addMember(1000, false); f.add(100); f.add(900); return nullptr; }, {-100, -900}, 0},
        {"FriendOf(3): no member 3 is the nearest to self", 9,
         [](Field& f) { f.addMember(1000, true); f.add(100); f.add(900); return nullptr; }, {-100, -900}, 0},
        {"SelectMe: the argument only", 10,
         [](Field& f) -> ICommandUnit* { f.add(100); return &f.add(200); }, {0, 1}, 1},
        {"SelectMe without an argument", 10, [](Field& f) { f.add(100); f.add(200); return nullptr; }, {0, 0}, kNone},
        {"HelpMe: the nearest to the argument", 11,
         [](Field& f) -> ICommandUnit* { f.add(100); f.add(900); return &f.addHelper(1000); }, {-900, -100}, 1},
        {"HelpMe without an argument", 11, [](Field& f) { f.add(100); f.add(900); return nullptr; }, {0, 0}, kNone},
        {"SameTarget: the argument's best target", 12,
         [](Field& f) -> ICommandUnit* {
             f.add(100);
             FakeCommandUnit& targeted = f.add(900);
             // Only the unit the helper aims at gets 1000, whatever its distance; the nearer
             // candidate gets 0.
             f.addHelper(0).bestTarget = &targeted;
             return f.helper.get();
         },
         {0, 1000}, 1},
        {"SameTarget without an argument", 12,
         [](Field& f) {
             f.add(100);
             // The helper has a target here but is not returned as the argument, so the selector
             // must not find it by another way.
             f.addHelper(0).bestTarget = f.candidates[0].get();
             return nullptr;
         },
         {0}, kNone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Field f;
        ICommandUnit* argument = c.setUp(f);
        const IScoutScore* selector = targetSelectorFor(c.targetType);
        SightedEnemyMemory memory;
        std::vector<int32_t> scores;
        // Scores each candidate directly and reports it to the memory in the same order. The order
        // decides ties: the unit at 100.9 wins over the one at 100.4 because it was sighted first.
        for (const auto& candidate : f.candidates) {
            scores.push_back(selector->score(&f.self, candidate.get(), argument));
            memory.addSighting(&f.self, candidate.get());
        }
        memory.tick(0);
        // Does not stop the row, so that a wrong score still shows which unit the memory would
        // choose.
        EXPECT_EQ(scores, c.scores);
        ICommandUnit* expected = c.chosen == kNone ? nullptr : f.candidates[static_cast<size_t>(c.chosen)].get();
        EXPECT_EQ(memory.findBestByCard(selector, &f.self, argument), expected);
    }
}

TEST(TargetSelectors, TheTablesHoldTheirSelectorsByPosition) {
    Field f;
    FakeCommandUnit& weak = f.add(300, 10);
    FakeCommandUnit& near = f.add(100, 90);
    // Numbers outside the table, below as well as above, fall back to entry 0, the nearest.
    for (int type : {-1, 13, 15}) EXPECT_EQ(targetSelectorFor(type), targetSelectorTable[0]) << type;
    // The effects' own entries 1 and 2 choose the nearest and the weakest.
    EXPECT_EQ(effectSelectorTable[1]->score(&f.self, &near, nullptr), -100);
    // This unit is at 300 with 10 HP, so -10 shows scoring by HP; by distance it would be -300.
    EXPECT_EQ(effectSelectorTable[2]->score(&f.self, &weak, nullptr), -10);
    // Both entries score by nearness but are separate objects, so a selector can't be recognised
    // across the two tables by its address.
    EXPECT_NE(effectSelectorTable[1], targetSelectorTable[1]);
}

TEST_F(CardTableTest, TargetPilotAndItemCardsChooseWithTheSelectorOfTheirTargetType) {
    mountShippedTables();
    Field f;
    FakeCommandUnit& weak = f.add(300, 10);
    FakeCommandUnit& near = f.add(100, 90);
    SightedEnemyMemory memory;
    // The weak unit is far and the near one strong, so the nearest and the weakest can't be the
    // same unit by chance.
    for (ICommandUnit* unit : {&weak, &near}) memory.addSighting(&f.self, unit);
    memory.tick(0);
    // 1000 and 1002: the nearest and the weakest.
    EXPECT_EQ(findCard(1000)->chooseTarget(&memory, &f.self, nullptr), &near);
    EXPECT_EQ(findCard(1002)->chooseTarget(&memory, &f.self, nullptr), &weak);
    for (int id : {1005, 5001, 6002, 7001, 7005}) {
        const AbstractCard* card = findCard(id);
        // Compares pointers: the card must hand out the table's own selector, not an equal one.
        EXPECT_EQ(card->getScoutScore(), targetSelectorFor(card->getTargetType())) << id;
    }
    // Cards of other kinds have no selector and choose no one.
    for (int id : {1, 2001, 3001}) {
        EXPECT_EQ(findCard(id)->getScoutScore(), nullptr) << id;
        // The memory holds two eligible units here, so the null answer comes from the card and not
        // from a lack of candidates.
        EXPECT_EQ(findCard(id)->chooseTarget(&memory, &f.self, nullptr), nullptr) << id;
    }
    // Card 1000 has a selector, so this covers a missing memory alone: the answer is no target.
    EXPECT_EQ(findCard(1000)->chooseTarget(nullptr, &f.self, nullptr), nullptr);
}
