#include "tests/game/cards/CardTableFixture.h"
#include "tests/support/HandBuiltSession.h"

#include <game/battle/GameSessionSweep.h>
#include <game/cards/AbstractCard.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An event of the script with the trigger the test gives it.
struct ScriptEvent {
    int32_t kind = 0;
    float time = 0;
    int32_t side = 0, first = 0, last = 0;
    float ratio = 0;
    int32_t source = 0, sequence = 0;
    bool fired = false;

    void markFired() { fired = true; }
    bool isFired() const { return fired; }
    int32_t getTriggerKind() const { return kind; }
    float getTriggerTime() const { return time; }
    int32_t getTriggerSide() const { return side; }
    int32_t getTriggerId1() const { return first; }
    int32_t getTriggerId2() const { return last; }
    float getTriggerRatio() const { return ratio; }
    int32_t getSourceNumber() const { return source; }
    int32_t getSequenceNumber() const { return sequence; }
};

ScriptEvent destroyEvent(int32_t side, int32_t first, int32_t last, float ratio, int32_t sequence) {
    ScriptEvent e;
    e.kind = 2;
    e.side = side;
    e.first = first;
    e.last = last;
    e.ratio = ratio;
    e.sequence = sequence;
    return e;
}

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
        session.sweepEvents(events);
        std::vector<int32_t> numbers;
        for (const FiredEventRecord& record : posted.records) numbers.push_back(record.eventNumber);
        return numbers;
    }

    HandBuiltSession session;
    std::vector<CardUnit*> player;
    std::vector<ScriptEvent> events;
    Posted posted;
};

}  // namespace

TEST_F(Sweep, ATimeEventFiresOnceItsTimeHasCome) {
    ScriptEvent timed;
    timed.kind = 1;
    timed.time = 30;
    timed.sequence = 4;
    ScriptEvent cutIn = timed;  // of a card cut-in script: never swept
    cutIn.source = 5001;
    ScriptEvent untriggered;  // no trigger
    events = {timed, cutIn, untriggered};
    session.elapsed = 29.9f;
    EXPECT_TRUE(sweep().empty());
    session.elapsed = 30;
    EXPECT_EQ(sweep(), std::vector<int32_t>{4});
    EXPECT_TRUE(events[0].fired);
    EXPECT_TRUE(sweep().empty());
}

TEST_F(Sweep, TheRecordNamesTheScriptCardAndTheFirstUnitOfGroupOne) {
    CardUnit& named = *player[2];
    named.setGroup(1);
    named.setDeckIndex(0);
    ScriptEvent timed;
    timed.kind = 1;
    timed.sequence = 2;
    events = {timed};
    session.sweepEvents(events);
    ASSERT_EQ(posted.records.size(), 1u);
    const FiredEventRecord& record = posted.records[0];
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
    player[0]->active = false;
    EXPECT_TRUE(sweep().empty());
    player[3]->active = false;  // two of the four
    EXPECT_EQ(sweep(), std::vector<int32_t>{1});
    player[1]->active = false;
    EXPECT_TRUE(sweep().empty());
    player[2]->active = false;
    EXPECT_EQ(sweep(), std::vector<int32_t>{2});
}

TEST_F(Sweep, ADestroyRangeOutsideTheSideWaitsAndOneBeforeItNeverFires) {
    // Side 1 of the trigger is the player's enemy, side 0 here: two units.
    events = {destroyEvent(1, 1, 3, 0, 1), destroyEvent(1, 0, 2, 0, 2), destroyEvent(1, -2, 1, 0, 3),
              destroyEvent(1, 2, 2, 0, 4)};
    EXPECT_EQ(sweep(), std::vector<int32_t>{4});  // ratio 0 fires at once when counted
    session.addUnit(0);                          // now the first range fits
    EXPECT_EQ(sweep(), std::vector<int32_t>{1});
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(sweep().empty());
    EXPECT_FALSE(events[1].fired);
    EXPECT_FALSE(events[2].fired);
}
