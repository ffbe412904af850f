/*
 * Sweeps a hand-built session's event list and checks which events are posted as battle time
 * passes and units go down. The fixture gives the session a recording handler; sweep() empties the
 * record, runs one pass and returns the posted event numbers, so a result covers that pass alone.
 * Fired flags stay in the session's events between passes, so the order of steps within a case
 * matters.
 */
#include "tests/game/cards/CardTableFixture.h"
#include "tests/support/HandBuiltSession.h"

#include <game/cards/AbstractCard.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

EventSceneData timeEvent(float time, int32_t sequence, int32_t source = 0) {
    EventTrigger trigger;
    trigger.kind = 1;
    trigger.time = time;
    return EventSceneData(trigger, source, sequence, {});
}

// first and last count units from 1 and both belong to the range; ratio is the percentage of them
// that must be down.
EventSceneData destroyEvent(int32_t side, int32_t first, int32_t last, float ratio, int32_t sequence) {
    return EventSceneData({2, 0, side, first, last, ratio}, 0, sequence, {});
}

// Nothing here drains the queue, so after a post isQueueEmpty() stays false until records is
// cleared.
struct Posted : IPictureEventHandler {
    std::vector<FiredEventRecord> records;
    void postEvent(const FiredEventRecord& record) override { records.push_back(record); }
    bool isQueueEmpty() override { return records.empty(); }
};

// The player's side 1 with four units, the enemy side 0 with two; the card
// table is the shipped one.
class Sweep : public CardTableTest {
protected:
    void SetUp() override {
        CardTableTest::SetUp();
        mountShippedTables();
        session.playerSide = 1;
        for (int32_t i = 0; i < 4; ++i) player.push_back(&session.addUnit(1));
        for (int32_t i = 0; i < 2; ++i) session.addUnit(0);
        session.setPictureHandler(&posted);
    }

    std::vector<int32_t> sweep() {
        posted.records.clear();
        session.sweepEventRecords();
        std::vector<int32_t> numbers;
        for (const FiredEventRecord& record : posted.records) numbers.push_back(record.eventNumber);
        return numbers;
    }

    HandBuiltSession session;
    std::vector<CardUnit*> player;
    // An alias of the session's own list: assigning to it replaces what the next sweep reads,
    // fired flags included.
    std::vector<EventSceneData>& events = session.events;
    Posted posted;
};

}  // namespace

TEST_F(Sweep, ATimeEventFiresOnceItsTimeHasCome) {
    const EventSceneData cutIn = timeEvent(30, 4, 5001);  // of a card cut-in script: never swept
    const EventSceneData untriggered({}, 0, 0, {});
    events = {timeEvent(30, 4), cutIn, untriggered};
    session.elapsed = 29.9f;
    EXPECT_TRUE(sweep().empty());
    session.elapsed = 30;
    // cutIn has the same time and number, so sweeping it too would give 4 twice.
    EXPECT_EQ(sweep(), std::vector<int32_t>{4});
    EXPECT_TRUE(events[0].isFired());
    EXPECT_TRUE(sweep().empty());
}

TEST_F(Sweep, TheRecordNamesTheScriptCardAndTheFirstUnitOfGroupOne) {
    // Third in the list, so a lookup by position alone would return another unit.
    CardUnit& named = *player[2];
    named.setGroup(1);
    named.setDeckIndex(0);
    events = {timeEvent(0, 2)};
    session.sweepEventRecords();
    ASSERT_EQ(posted.records.size(), 1u);
    const FiredEventRecord& record = posted.records[0];
    // The record's kind, not the trigger's, which is 1 here.
    EXPECT_EQ(record.kind, 2);
    ASSERT_NE(record.card, nullptr);
    EXPECT_EQ(record.card->getId(), 7005);
    EXPECT_EQ(record.unit, &named);
    EXPECT_EQ(record.param1, nullptr);
    EXPECT_EQ(record.param2, 0);
    EXPECT_EQ(record.eventNumber, 2);
}

TEST_F(Sweep, ADestroyEventFiresWhenItsShareOfTheRangeIsDown) {
    events = {destroyEvent(0, 1, 4, 50, 1), destroyEvent(0, 1, 4, 100, 2)};
    // One of four is 25 percent, short of both ratios.
    player[0]->active = false;
    EXPECT_TRUE(sweep().empty());
    player[3]->active = false;  // two of the four
    EXPECT_EQ(sweep(), std::vector<int32_t>{1});
    // Three of four is 75 percent: event 2 still waits for 100, and event 1 has already fired.
    player[1]->active = false;
    EXPECT_TRUE(sweep().empty());
    player[2]->active = false;
    EXPECT_EQ(sweep(), std::vector<int32_t>{2});
}

TEST_F(Sweep, ADestroyRangeOutsideTheSideWaitsAndOneBeforeItNeverFires) {
    // Side 1 of the trigger is the player's enemy, side 0 here: two units.
    events = {destroyEvent(1, 1, 3, 0, 1), destroyEvent(1, 0, 2, 0, 2), destroyEvent(1, -2, 1, 0, 3),
              destroyEvent(1, 2, 2, 0, 4)};
    // With two units, 1 to 3 runs past the end, two ranges start below 1, and only 2 to 2 fits.
    EXPECT_EQ(sweep(), std::vector<int32_t>{4});  // ratio 0 fires at once when counted
    session.addUnit(0);                          // now the first range fits
    EXPECT_EQ(sweep(), std::vector<int32_t>{1});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sweep().empty());
    EXPECT_FALSE(events[1].isFired());
    EXPECT_FALSE(events[2].isFired());
}

TEST_F(Sweep, FindsTheFirstEventOfASourceOrASequenceNumber) {
    const EventSceneData cutIn({}, 5001, 0, {});
    events = {timeEvent(0, 1), timeEvent(0, 2), cutIn, cutIn, timeEvent(0, 2)};
    // Comparing addresses tells the equal duplicates apart and shows that the result points into
    // the list.
    EXPECT_EQ(session.findEventBySource(5001), &events[2]);
    EXPECT_EQ(session.findEventBySource(0), &events[0]);
    EXPECT_EQ(session.findEventBySequence(2), &events[1]);
    EXPECT_EQ(session.findEventBySource(7005), nullptr);
    EXPECT_EQ(session.findEventBySequence(3), nullptr);
}
