// Decks: the deck file, the lines' cards through the juggler, and the grant,
// charge and hand-over of pilot and item card uses.
#include "CardTableFixture.h"

#include "tests/support/CardDoubles.h"

#include "commonlib/resources/ArcStream.h"
#include "game/cards/AbstractCommandCardJuggler.h"
#include "game/cards/CardDeck.h"
#include "game/units/PlatoonInfo.h"

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Ids = std::array<int32_t, CardDeckEntry::kSlotCount>;

// The ids the reader finds in the text, or its error's text. Read on a
// thread of its own: a reader that loops for ever fails the test instead of
// hanging it.
struct ReadResult {
    // Stays empty when the reader refuses the text; error then holds the reason and is otherwise
    // empty.
    std::vector<Ids> lines;
    std::string error;
};

ReadResult readWithin(const std::string& text) {
    // Shared with the thread, because after a timeout this function returns while the detached
    // thread may still be running. The text is copied into the thread for the same reason.
    auto promise = std::make_shared<std::promise<ReadResult>>();
    std::future<ReadResult> result = promise->get_future();
    std::thread([promise, text] {
        std::istringstream in(text);
        ReadResult read;
        try {
            read.lines = readCardDeckIds(in);
        } catch (const std::invalid_argument& e) {
            // A refusal arrives as std::invalid_argument. An exception would not cross the thread
            // by itself, so its text travels in the result.
            read.error = e.what();
        }
        promise->set_value(read);
    }).detach();
    // Ten seconds is the limit for a reader that loops; one that returns ends the wait at once
    // through set_value.
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader did not return";
        // "hung" equals neither an empty error nor the short-deck message, so the caller's
        // comparison fails as well.
        return {{}, "hung"};
    }
    return result.get();
}

// The positions not listed are 0, which is also what the reader must leave for positions missing
// from a line.
const Ids kLine1{1}, kLine2{2}, kLine3{3};

}  // namespace

TEST(CardDeckFile, TheFirstFourValidLinesAreTheDeck) {
    // Taken from the class, so the table does not depend on the wording of the message.
    const std::string shortDeck = CardDeck::shortDeckMessage();
    // A line counts when its first position yields a number, so "word,3001" and "x 4" are passed
    // over while "3001 word,5001" counts. A comma moves on to the next position even with nothing
    // before it, which leaves 0 there. Truncation toward zero turns -5001.7 into -5001, where
    // rounding down would give -5002. Fewer than four valid lines are an error, and a fifth is
    // left unread.
    const struct {
        const char* what;
        std::string text;
        std::vector<Ids> lines;
        std::string error;
    } cases[] = {
        {"five valid lines", "3001,5001,7001,7002,1001,1,2001,2\n1\n2\n3\n4\n",
         {{3001, 5001, 7001, 7002, 1001, 1, 2001, 2}, kLine1, kLine2, kLine3}, ""},
        {"four among comments, empty lines and words", "# deck\n\n1\nword,3001\n  \n2\n# 9\n3\nx 4\n4\n",
         {kLine1, kLine2, kLine3, {4}}, ""},
        {"three valid lines", "1\n2\n# 4\n3\n", {}, shortDeck},
        {"an empty file", "", {}, shortDeck},
        {"only comments and words", "# a\nword\n\n", {}, shortDeck},
        {"a word after an id", "3001 word,5001\n1\n2\n3\n", {{3001, 5001}, kLine1, kLine2, kLine3}, ""},
        {"other characters inside a line", "3001;,5001 + @\n1\n2\n3\n", {{3001, 5001}, kLine1, kLine2, kLine3}, ""},
        {"quoted ids", "\"3001\",\"5001\"\n1\n\"2\"\n3\n", {{3001, 5001}, kLine1, kLine2, kLine3}, ""},
        {"an empty position", "3001,,7001\n1\n2\n3\n", {{3001, 0, 7001}, kLine1, kLine2, kLine3}, ""},
        {"reals truncated toward zero", "3001.9,-5001.7,7.0\n1\n2\n3\n", {{3001, -5001, 7}, kLine1, kLine2, kLine3}, ""},
        {"a number after a number replaces it", "3001 3002,5001\n1\n2\n3\n", {{3002, 5001}, kLine1, kLine2, kLine3}, ""},
        {"ids after the eighth ignored", "1,2,3,4,5,6,7,8,9,10\n1\n2\n3\n",
         {{1, 2, 3, 4, 5, 6, 7, 8}, kLine1, kLine2, kLine3}, ""},
        {"a comment after the ids, CRLF ends", "3001,5001 # 7001\r\n1\r\n2\r\n3", {{3001, 5001}, kLine1, kLine2, kLine3}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult read = readWithin(c.text);
        EXPECT_EQ(read.error, c.error);
        // A refused text leaves no partial deck: the exception comes before the lines are
        // assigned, so the list is empty.
        EXPECT_EQ(read.lines, c.lines);
    }
}

TEST_F(CardTableTest, TheShippedDecksHoldFourLinesOfCardsOfTheirSlotsKinds) {
    mountShippedTables();
    loadCardDB();
    // The card type each slot's card must have: unit, pilot, item, item,
    // target, action, condition, action.
    constexpr int kSlotTypes[CardDeckEntry::kSlotCount] = {4, 3, 6, 6, 2, 1, 5, 1};
    const struct {
        const char* file;
        int unitCards;  // the side's unit card ids: 3000s or 4000s
    } decks[] = {{"Resource\\Benchmark\\CardDeckKVRA1.csv", 3000}, {"Resource\\Benchmark\\CardDeckVesk1.csv", 4000}};
    for (const auto& d : decks) {
        SCOPED_TRACE(d.file);
        // Read here as bare ids first, to serve as the expected values for the deck built from the
        // same file below.
        QZCommonLib::iweakstream ids(d.file, std::ios::in);
        ASSERT_TRUE(ids);
        const std::vector<Ids> lines = readCardDeckIds(ids);
        int linesWith7005 = 0;
        for (const Ids& line : lines) {
            for (size_t slot = 0; slot < line.size(); ++slot) {
                // Stops the test on an unknown id, as the next line reads through the pointer.
                ASSERT_NE(CardTable::instance().find(line[slot]), nullptr) << line[slot];
                EXPECT_EQ(CardTable::instance().find(line[slot])->getCardType(), kSlotTypes[slot]) << line[slot];
            }
            // Integer division drops the last three digits: 3001 / 1000 * 1000 = 3000.
            EXPECT_EQ(line[0] / 1000 * 1000, d.unitCards);
            // Adds 1 for a line with card 7005 in either item slot; exactly one line of each deck
            // must have it.
            linesWith7005 += line[2] == 7005 || line[3] == 7005;
        }
        EXPECT_EQ(linesWith7005, 1);

        // A second stream, because the first has already been read through.
        QZCommonLib::iweakstream in(d.file, std::ios::in);
        CardDeck deck(in);
        ASSERT_EQ(deck.getEntryCount(), 4);
        for (int32_t i = 0; i < 4; ++i) {
            CardDeckEntry* entry = deck.getEntry(i);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->getLineIndex(), i);
            const Ids& line = lines[static_cast<size_t>(i)];
            // The deck is not attached to a platoon, so each line answers with its own cards and
            // can be compared with the ids at the same index.
            EXPECT_EQ(entry->getUnitCard()->getId(), line[0]);
            EXPECT_EQ(entry->getPilotCard()->getId(), line[1]);
            EXPECT_EQ(entry->getItemCard(0)->getId(), line[2]);
            EXPECT_EQ(entry->getItemCard(1)->getId(), line[3]);
            EXPECT_EQ(entry->getTargetCard()->getId(), line[4]);
        }
        // Positions just outside 0 to 3 answer null.
        EXPECT_EQ(deck.getEntry(-1), nullptr);
        EXPECT_EQ(deck.getEntry(4), nullptr);
    }
    // Pins one whole line, so a changed file or a shifted column is noticed even where the card
    // types would still fit.
    QZCommonLib::iweakstream first("Resource\\Benchmark\\CardDeckKVRA1.csv", std::ios::in);
    EXPECT_EQ(readCardDeckIds(first)[0], (Ids{3001, 5001, 7005, 7001, 1001, 1, 2001, 2}));
}

TEST_F(CardTableTest, AnEmptyPilotPositionGetsTheFallBackCardOfAnotherKindAndIsNeverUsedAsAPilot) {
    mountShippedTables();
    // The pilot position of the first line is empty, which the reader turns into id 0.
    std::istringstream in("3001,,7001\n3002\n3003\n3004\n");
    CardDeck deck(in);
    CardDeckEntry* entry = deck.getEntry(0);
    ASSERT_NE(entry->getPilotCard(), nullptr);
    // Id 0 has no kind: card 1, an action card, stands in the pilot slot.
    EXPECT_EQ(entry->getPilotCard()->getId(), 1);
    EXPECT_EQ(entry->getPilotCard()->getCardType(), 1);
    // The empty position keeps its place: 7001 stays in the first item slot and does not slide
    // into the pilot's.
    EXPECT_EQ(entry->getItemCard(0)->getId(), 7001);
    // Used through its own operations only: its use count 0 refuses it.
    EXPECT_FALSE(deck.usePilotCard(0));
    // The refused use must have queued nothing, so this update has no card to begin or invoke.
    deck.update(1);
}

namespace {

// A platoon whose juggler the game information makes, as the session does.
class JugglingGame : public FakeGameInformation {
public:
    // The count has to be the deck's four lines; the order 2 0 3 1 expected below holds for a row
    // of four.
    AbstractCommandCardJuggler* createCardJuggler(int32_t, int32_t count) override {
        return new AbstractCommandCardJuggler(count);
    }
};

// Four lines, each with its own target (1000 + line), condition (2000 +
// line), then-action (100 + line) and else-action (200 + line) card.
struct JuggledDeck {
    // The cards come before the deck because lines() stores their addresses while the deck is
    // being built, and because the deck must be destroyed before them.
    FakeDeckCard targets[4]{FakeDeckCard(1000), FakeDeckCard(1001), FakeDeckCard(1002), FakeDeckCard(1003)};
    FakeDeckCard conditions[4]{FakeDeckCard(2000), FakeDeckCard(2001), FakeDeckCard(2002), FakeDeckCard(2003)};
    FakeDeckCard thens[4]{FakeDeckCard(100), FakeDeckCard(101), FakeDeckCard(102), FakeDeckCard(103)};
    FakeDeckCard elses[4]{FakeDeckCard(200), FakeDeckCard(201), FakeDeckCard(202), FakeDeckCard(203)};
    CardDeck deck{lines()};

    std::vector<CardDeckEntry> lines() {
        std::vector<CardDeckEntry> entries;
        for (int32_t i = 0; i < 4; ++i) {
            // The braces set the slots not filled below to null: these lines have no unit, pilot
            // or item cards.
            CardDeckEntry::Cards cards{};
            cards[CardDeckEntry::kTarget] = &targets[i];
            cards[CardDeckEntry::kCondition] = &conditions[i];
            cards[CardDeckEntry::kThenAction] = &thens[i];
            cards[CardDeckEntry::kElseAction] = &elses[i];
            entries.emplace_back(i, cards);
        }
        return entries;
    }
};

}  // namespace

TEST(CardDeckLines, AShuffledRowDealsAnotherLinesCardAndAResetGivesBackTheOwn) {
    JuggledDeck d;
    JugglingGame game;
    PlatoonInfo platoon(&game, 1, 0, 4);
    AbstractCommandCardJuggler* juggler = platoon.getJuggler();
    ASSERT_NE(juggler, nullptr);
    FakeCommandUnit unit(1, &game);

    // Unattached, and attached with identity rows: every line its own cards.
    for (bool attached : {false, true}) {
        // The first pass runs without a platoon, and so without a juggler; the second attaches the
        // deck, and the untouched rows must change nothing.
        if (attached) d.deck.attach(nullptr, &platoon);
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(d.deck.getEntry(i)->getTargetCard()->getId(), 1000 + i);
    }
    // Seed 1 shuffles four positions into 2 0 3 1 (the juggler's own test).
    AbstractCommandCardJuggler::random().seed(1);
    juggler->shuffleRow(AbstractCommandCardJuggler::kTargetRow);
    const int32_t dealt[4] = {2, 0, 3, 1};
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(d.deck.getEntry(i)->getTargetCard()->getId(), 1000 + dealt[i]);
    juggler->resetRow(AbstractCommandCardJuggler::kTargetRow);
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(d.deck.getEntry(i)->getTargetCard()->getId(), 1000 + i);

    // The action card: line 2's condition holds; each row deals its own kind.
    d.conditions[2].holds = true;
    EXPECT_EQ(d.deck.getEntry(2)->getActionCard(&unit)->getId(), 102);
    EXPECT_EQ(d.deck.getEntry(0)->getActionCard(&unit)->getId(), 200);
    // Reseeding before each shuffle gives each row the same order 2 0 3 1, so the expected cards
    // can be worked out by hand.
    AbstractCommandCardJuggler::random().seed(1);
    juggler->shuffleRow(AbstractCommandCardJuggler::kConditionRow);
    // Line 0 now tests line 2's condition, which holds: its own then-action.
    EXPECT_EQ(d.deck.getEntry(0)->getActionCard(&unit)->getId(), 100);
    AbstractCommandCardJuggler::random().seed(1);
    juggler->shuffleRow(AbstractCommandCardJuggler::kThenActionRow);
    EXPECT_EQ(d.deck.getEntry(0)->getActionCard(&unit)->getId(), 102);
    AbstractCommandCardJuggler::random().seed(1);
    juggler->shuffleRow(AbstractCommandCardJuggler::kElseActionRow);
    // Line 1 tests line 0's condition, which fails: the else-action of line 0.
    EXPECT_EQ(d.deck.getEntry(1)->getActionCard(&unit)->getId(), 200);
}

namespace {

// A deck of one line (pilot 5001, items 7001 and 7002, all recording their
// steps) attached to a platoon of the given points.
struct UseDeck {
    // Declared first: the cards below are given its address, so it has to outlive them.
    std::vector<std::string> steps;
    FakeDeckCard pilot{5001, &steps}, item1{7001, &steps}, item2{7002, &steps};
    PlatoonInfo platoon{nullptr, 1, 0, 4};
    CardDeck deck{line()};

    explicit UseDeck(float points = 10) {
        // -1 means unlimited uses, so a test is limited by points alone unless it sets a count
        // itself.
        for (FakeDeckCard* card : {&pilot, &item1, &item2}) card->block().useCount = -1;
        platoon.setPoints(points);
        // From here on, uses are paid from this platoon's points.
        deck.attach(nullptr, &platoon);
    }
    std::vector<CardDeckEntry> line() {
        CardDeckEntry::Cards cards{};
        cards[CardDeckEntry::kPilot] = &pilot;
        cards[CardDeckEntry::kItem1] = &item1;
        cards[CardDeckEntry::kItem2] = &item2;
        return {CardDeckEntry(0, cards)};
    }
};

}  // namespace

TEST(CardDeckUse, AUseIsGrantedWithinThePointsLeftAndTheUseCount) {
    // A use is granted when its cost fits into the points minus those already reserved and the
    // card has uses left. With 5 points and 3 reserved, 2 are left: cost 2 passes, cost 3 does
    // not. Use count -1 is unlimited and 0 allows none. An effect time of -1 marks a permanent
    // card, which skips both checks, so cost 9 passes with 0 points.
    const struct {
        const char* what;
        float points;
        int reservedBefore;  // MP cost of a use granted first
        int cost;
        int useCount;
        int usedBefore;
        float effectTime;
        bool granted;
    } cases[] = {
        {"points 5, reserved 3, cost 2", 5, 3, 2, -1, 0, 0, true},
        {"points 5, reserved 3, cost 3", 5, 3, 3, -1, 0, 0, false},
        {"cost equal to the points", 5, 0, 5, -1, 0, 0, true},
        {"use count 1, unused", 10, 0, 0, 1, 0, 0, true},
        {"use count 1, used once", 10, 0, 0, 1, 1, 0, false},
        {"use count -1, used many times", 10, 0, 0, -1, 40, 0, true},
        {"use count 0", 10, 0, 0, 0, 0, 0, false},
        {"use count 0, permanent", 10, 0, 0, 0, 0, -1, true},
        {"permanent beyond the points and uses", 0, 0, 9, 1, 3, -1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseDeck d(c.points);
        // The reservation comes from a real use of the other item, without an update: granting
        // alone sets the points aside.
        if (c.reservedBefore > 0) {
            d.item2.block().mpCost = c.reservedBefore;
            ASSERT_TRUE(d.deck.useItemCard(nullptr, 0, 1));
        }
        // A card outside the deck, put into a hand-made slot, lets the used count be chosen
        // freely; 40 earlier uses need not be played.
        FakeDeckCard card(1);
        card.block().mpCost = c.cost;
        card.block().useCount = c.useCount;
        card.block().effectTime = c.effectTime;
        EXPECT_EQ(d.deck.canUse(CardSlot{c.usedBefore, &card}), c.granted);
    }
}

TEST(CardDeckUse, WithoutAPlatoonOnlyFreeAndPermanentCardsAreGranted) {
    FakeDeckCard free(1), costly(2), permanent(3);
    for (FakeDeckCard* card : {&free, &costly, &permanent}) card->block().useCount = 1;
    costly.block().mpCost = 1;
    permanent.block().mpCost = 5;
    permanent.block().effectTime = -1;
    // With no platoon there are no points to pay from, so a cost of 1 is already too much while a
    // cost of 0 passes. A slot without a card is refused.
    CardDeck deck;
    EXPECT_TRUE(deck.canUse(CardSlot{0, &free}));
    EXPECT_FALSE(deck.canUse(CardSlot{0, &costly}));
    EXPECT_TRUE(deck.canUse(CardSlot{0, &permanent}));
    EXPECT_FALSE(deck.canUse(CardSlot{0, nullptr}));
}

TEST(CardDeckUse, AOneUseCardIsRefusedASecondTimeBeforeTheFirstUseHasCharged) {
    UseDeck d;
    d.pilot.block().useCount = 1;
    // Long enough that the first use is still charging while the later attempts are made.
    d.pilot.block().chargeTime = 5;
    EXPECT_TRUE(d.deck.usePilotCard(0));
    // The use is counted when it is granted, not when it is invoked, so the second request is
    // refused before any update has run.
    EXPECT_FALSE(d.deck.usePilotCard(0));
    d.deck.update(0.5f);
    EXPECT_FALSE(d.deck.usePilotCard(0));
    // One "begin" alone: the refused requests were not queued.
    EXPECT_EQ(d.steps, (std::vector<std::string>{"begin 5001"}));
    // Lines outside the deck and item slots outside 0-1 are refused.
    EXPECT_FALSE(d.deck.usePilotCard(1));
    EXPECT_FALSE(d.deck.useItemCard(nullptr, 0, 2));
    EXPECT_FALSE(d.deck.useItemCard(nullptr, -1, 0));
}

TEST(CardDeckUse, AUseBeginsAtTheNextUpdateAndIsInvokedOnceItsChargeFallsBelowZero) {
    // Each update takes 0.5 off the charge, and the use is invoked below zero, not at zero. Charge
    // 2 stands at 0 after the fourth update and is invoked at the fifth; charge 0 goes below zero
    // at the first. An item boost of 50 lengthens the wait, as a charge of 2 x 1.5 = 3 would: 0
    // after six updates, invoked at the seventh.
    const struct {
        const char* what;
        float charge;
        bool item;  // used for the unit, else the pilot card
        float itemBoost;
        int invokedAt;  // the update, counting from 1
    } cases[] = {
        {"charge 2 at dt 0.5", 2, false, 0, 5},
        {"charge 0", 0, false, 0, 1},
        {"an item with item boost 50", 2, true, 50, 7},
        {"an item without item boost", 2, true, 0, 5},
        {"a pilot card beside item boost 50", 2, false, 50, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UseDeck d;
        FakeCardEffects effects;
        // The boost belongs to the unit an item is used for. A pilot card's use names no unit and
        // keeps its plain charge.
        effects.itemEnhancement = c.itemBoost;
        CardUnit unit(1);
        unit.cardEffects = &effects;
        FakeDeckCard& card = c.item ? d.item1 : d.pilot;
        card.block().chargeTime = c.charge;
        ASSERT_TRUE(c.item ? d.deck.useItemCard(&unit, 0, 0) : d.deck.usePilotCard(0));
        const std::string id = std::to_string(card.getId());
        // Granting a use only queues it; "begin" must wait for the first update.
        EXPECT_TRUE(d.steps.empty());
        // Runs one update past the invocation, to show that a finished use is not invoked again.
        for (int update = 1; update <= c.invokedAt + 1; ++update) {
            d.deck.update(0.5f);
            const std::vector<std::string> expected =
                update < c.invokedAt ? std::vector<std::string>{"begin " + id}
                                     : std::vector<std::string>{"begin " + id, "invoke " + id, "finish " + id};
            ASSERT_EQ(d.steps, expected) << "update " << update;
        }
    }
}

TEST(CardDeckUse, ThePaidCostLeavesTheReservedPointsAndAttachingForgetsThem) {
    UseDeck d(5);
    d.pilot.block().mpCost = 3;
    // The two probe cards cost 3 and 2 and have unlimited uses, so the answers below depend on the
    // points alone.
    FakeDeckCard two(1);
    two.block().mpCost = 2;
    two.block().useCount = -1;
    ASSERT_TRUE(d.deck.usePilotCard(0));
    // 5 points, 3 reserved.
    EXPECT_FALSE(d.deck.canUse(CardSlot{0, &d.pilot}));
    // Paying turns the reservation into a real deduction: 5 - 3 = 2 points with 0 reserved. If the
    // reservation stayed, 2 - 3 would leave nothing and the card of cost 2 would be refused.
    d.deck.commitMpCost(&d.pilot);
    // 2 points, none reserved.
    EXPECT_FLOAT_EQ(d.platoon.getPoints(), 2);
    EXPECT_TRUE(d.deck.canUse(CardSlot{0, &two}));
    EXPECT_FALSE(d.deck.canUse(CardSlot{0, &d.pilot}));

    // Points never fall below 0, and nothing is reserved after a new attach.
    d.deck.commitMpCost(&d.pilot);
    EXPECT_FLOAT_EQ(d.platoon.getPoints(), 0);
    d.platoon.setPoints(3);
    ASSERT_TRUE(d.deck.usePilotCard(0));
    // All 3 points are reserved by the use just granted. This also shows that the extra payment
    // above left no negative reservation, which would make room for a second use.
    EXPECT_FALSE(d.deck.canUse(CardSlot{0, &d.pilot}));
    // The points are still 3; what changes is the reservation, so the same card is allowed again.
    d.deck.attach(nullptr, &d.platoon);
    EXPECT_TRUE(d.deck.canUse(CardSlot{0, &d.pilot}));
}

TEST(CardDeckUse, PassiveCardsAreTheLinesPermanentOnesUsedAtOnce) {
    // With 0 points the uses below can be granted because the cards are permanent. Item 7001 is
    // not, and must not appear in the steps.
    UseDeck d(0);
    d.pilot.block().effectTime = -1;
    d.item2.block().effectTime = -1;
    d.deck.usePassiveCards(d.deck.getEntry(0));
    // A line of another deck, and none, use nothing.
    UseDeck other;
    other.pilot.block().effectTime = -1;
    // This entry belongs to the other deck, so neither deck may act on it, although its pilot card
    // would qualify.
    d.deck.usePassiveCards(other.deck.getEntry(0));
    d.deck.usePassiveCards(nullptr);
    d.deck.update(0.5f);
    other.deck.update(0.5f);
    // The update begins all queued uses before it charges any, so both "begin" steps come first.
    // With no charge time set, both are then invoked in the same update, in the order they were
    // queued.
    EXPECT_EQ(d.steps, (std::vector<std::string>{"begin 5001", "begin 7002", "invoke 5001", "finish 5001",
                                                 "invoke 7002", "finish 7002"}));
    EXPECT_TRUE(other.steps.empty());
}

TEST(CardDeckUse, ADestroyedUnitSpendsAUseOfEachLimitedItem) {
    UseDeck d;
    // One limited and one unlimited item, to show that destruction counts against the limited one
    // alone.
    d.item1.block().useCount = 1;
    d.item2.block().useCount = -1;
    CardDeckEntry* entry = d.deck.getEntry(0);
    entry->countDestroyed();
    EXPECT_EQ(entry->getDestroyedCount(), 1);
    EXPECT_EQ(entry->getItemUseCount(0), 1);
    EXPECT_EQ(entry->getItemUseCount(1), 0);
    // An item slot outside 0 and 1 answers 0.
    EXPECT_EQ(entry->getItemUseCount(2), 0);
    // The single use was spent by the destruction, without the item ever having been used.
    EXPECT_FALSE(d.deck.useItemCard(nullptr, 0, 0));
    EXPECT_TRUE(d.deck.useItemCard(nullptr, 0, 1));
    // A real use is counted for an unlimited item too; it is the destruction that skips it.
    EXPECT_EQ(entry->getItemUseCount(1), 1);
}

TEST(CardDeckUse, ACopyKeepsTheLinesAndUseCountsButNothingElse) {
    UseDeck d(5);
    d.pilot.block().useCount = 1;
    d.pilot.block().chargeTime = 5;
    d.item1.block().mpCost = 3;
    // Both uses are granted but not updated, so the original now has two queued uses, a counted
    // pilot use and 3 of its 5 points reserved.
    ASSERT_TRUE(d.deck.usePilotCard(0));
    ASSERT_TRUE(d.deck.useItemCard(nullptr, 0, 0));

    CardDeck copy(d.deck);
    EXPECT_EQ(copy.getEntryCount(), 1);
    // The copied line has no owner until the copy is attached, and must not go on naming the
    // original deck.
    EXPECT_EQ(copy.getEntry(0)->getOwner(), nullptr);
    EXPECT_EQ(d.deck.getEntry(0)->getOwner(), &d.deck);
    EXPECT_EQ(copy.getPlatoon(), nullptr);
    // The same card object, not a duplicate: cards are shared between the decks, while the use
    // counts are each deck's own.
    EXPECT_EQ(copy.getEntry(0)->getPilotCard(), &d.pilot);
    // Its pilot use is counted, and nothing is queued or reserved.
    EXPECT_FALSE(copy.usePilotCard(0));
    // 10 seconds exceed the pilot's charge of 5, so a use copied along would have begun and been
    // invoked, and would show in the shared steps.
    copy.update(10);
    EXPECT_TRUE(d.steps.empty());
    copy.attach(nullptr, &d.platoon);
    // With the original's 3 reserved points only 2 of 5 would be left, too few for the cost of 3;
    // the copy has the full 5.
    EXPECT_TRUE(copy.canUse(CardSlot{0, &d.item1}));
    EXPECT_EQ(copy.getEntry(0)->getOwner(), &copy);
}
