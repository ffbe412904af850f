#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/framework/AutonomousObjectList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

using QZCommonLib::AutonomousObject;
using QZCommonLib::AutonomousObjectList;

namespace {

// What the probes did, in order: "u3" update of probe 3, "d3" draw,
// "o3" optional draw, "t3" translucent, "l3" late, "s3" snapshot.
struct Log {
    std::vector<std::string> events;
    std::vector<float> dts;
    std::set<int> deleted;
    int live = 0;

    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
};

class Probe : public AutonomousObject {
public:
    Probe(Log& log, int id, bool listOwned = true) : log_(log), id_(id), listOwned_(listOwned) { ++log_.live; }
    ~Probe() override {
        --log_.live;
        log_.deleted.insert(id_);
    }

    bool isListOwned() const override { return listOwned_; }
    bool isFinished() const override { return finished; }
    void draw() override { note('d'); }
    void drawOptional() override { note('o'); }
    void update(AutonomousObjectList& list, float dt) override {
        note('u');
        log_.dts.push_back(dt);
        if (onUpdate) onUpdate(list);
    }
    void onSnapshot() override { note('s'); }
    void drawTranslucent() override { note('t'); }
    void drawLate() override { note('l'); }

    void setDrawFlags(std::uint32_t flags) { drawFlags = flags; }

    bool finished = false;
    std::function<void(AutonomousObjectList&)> onUpdate;

private:
    void note(char pass) { log_.events.push_back(pass + std::to_string(id_)); }

    Log& log_;
    const int id_;
    const bool listOwned_;
};

using Events = std::vector<std::string>;

class AutonomousObjectListTest : public ::testing::Test {
protected:
    Probe* make(int id, bool listOwned = true) { return new Probe(log, id, listOwned); }
    Probe* add(int id, bool listOwned = true) {
        Probe* probe = make(id, listOwned);
        list.add(probe);
        return probe;
    }
    // One drawn frame: flush, then the main pass only.
    Events frame() {
        list.flush();
        log.take();  // the snapshot calls
        list.drawAll();
        return log.take();
    }

    Log log;
    AutonomousObjectList list{2000};
};

}  // namespace

TEST_F(AutonomousObjectListTest, ObjectsAddedDuringATickAreUpdatedInItWithTheSameDt) {
    add(1)->onUpdate = [this](AutonomousObjectList& l) {
        Probe* child = make(2);
        child->onUpdate = [this](AutonomousObjectList& l2) {
            Probe* grandchild = make(3);
            grandchild->onUpdate = [this](AutonomousObjectList& l3) {
                if (log.dts.size() < 4) l3.add(make(4));  // once
            };
            l2.add(grandchild);
        };
        if (log.dts.size() == 1) l.add(child);  // the first tick only
    };
    list.update(0.25f);
    EXPECT_EQ(log.take(), (Events{"u1", "u2", "u3", "u4"}));
    EXPECT_EQ(log.dts, (std::vector<float>(4, 0.25f)));
    list.update(0.5f);  // 2 adds one more 3, which is updated after the others
    EXPECT_EQ(log.take(), (Events{"u1", "u2", "u3", "u4", "u3"}));
}

TEST_F(AutonomousObjectListTest, AnObjectIsDrawnOnlyAfterAnUpdateAndAFlush) {
    add(1);
    EXPECT_EQ(frame(), Events{});
    list.update(0.1f);
    log.take();
    list.drawAll();  // the snapshot is still the old one
    EXPECT_EQ(log.take(), Events{});
    list.flush();
    EXPECT_EQ(log.take(), Events{"s1"});
    list.drawAll();
    list.drawTranslucentAll();
    list.drawLateAll();
    EXPECT_EQ(log.take(), (Events{"d1", "t1", "l1"}));
    list.add(nullptr);  // ignored
    list.update(0.1f);
    EXPECT_EQ(log.take(), Events{"u1"});
}

TEST_F(AutonomousObjectListTest, FinishedObjectsAreDrawnOnceMoreThenDeletedOrDropped) {
    Probe* effect = add(1);
    Probe* unit = add(2, false);
    add(3);
    list.update(0.1f);
    EXPECT_EQ(frame(), (Events{"d1", "d2", "d3"}));
    effect->finished = true;
    unit->finished = true;
    list.update(0.1f);
    log.take();
    list.drawAll();  // drawn from the snapshot made before they finished
    EXPECT_EQ(log.take(), (Events{"d1", "d2", "d3"}));
    EXPECT_TRUE(log.deleted.empty());
    EXPECT_EQ(frame(), Events{"d3"});
    EXPECT_EQ(log.deleted, std::set<int>{1});  // the unit is its owner's to delete
    list.update(0.1f);
    EXPECT_EQ(log.take(), Events{"u3"});
    delete unit;
}

// The count holds what an update took in and what stays: queued objects
// wait for the update, finished ones leave at it, removed ones at once.
TEST_F(AutonomousObjectListTest, CountHoldsWhatTheUpdatesTookInAndKept) {
    Probe* effect = add(1);
    Probe* unit = add(2, false);
    Probe* other = add(3);
    EXPECT_EQ(list.count(), 0);
    list.update(0.1f);
    EXPECT_EQ(list.count(), 3);
    effect->finished = true;
    other->onUpdate = [&](AutonomousObjectList& l) { l.add(make(4)); };
    list.update(0.1f);
    EXPECT_EQ(list.count(), 3);  // 2, 3 and the new 4
    other->onUpdate = nullptr;
    list.remove(unit);
    EXPECT_EQ(list.count(), 2);
    list.flush();
    EXPECT_EQ(list.count(), 2);
    delete unit;
}

TEST_F(AutonomousObjectListTest, RemoveKeepsTheOthersInOrder) {
    struct Case {
        int removed;
        Events drawn;
    };
    const Case cases[] = {{1, {"d2", "d3"}}, {2, {"d1", "d3"}}, {3, {"d1", "d2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed);
        Log caseLog;
        std::vector<Probe*> units;  // outlive the list, as the session's units do
        for (int id = 1; id <= 3; ++id) units.push_back(new Probe(caseLog, id, false));
        {
            AutonomousObjectList caseList(4);
            for (Probe* unit : units) caseList.add(unit);
            caseList.update(0.1f);
            caseList.remove(units[c.removed - 1]);
            caseList.flush();
            caseLog.take();
            caseList.drawAll();
            EXPECT_EQ(caseLog.take(), c.drawn);
            caseList.update(0.1f);
            Events updated = c.drawn;
            for (std::string& e : updated) e[0] = 'u';
            EXPECT_EQ(caseLog.take(), updated);
        }
        EXPECT_TRUE(caseLog.deleted.empty());
        for (Probe* unit : units) delete unit;
    }
}

// A list-owned object that is removed stays valid while the current snapshot
// may still draw it and is deleted by the next flush; one that was never in the
// list is not touched.
TEST_F(AutonomousObjectListTest, RemoveDefersTheDeletionAndIgnoresStrangers) {
    Probe* effect = add(1);
    add(2);
    add(3);
    list.update(0.1f);
    frame();
    Probe* queued = add(4);  // still in the add buffer
    list.remove(effect);
    list.remove(queued);
    Probe stranger(log, 9);
    list.remove(&stranger);
    list.remove(nullptr);
    log.take();
    list.drawAll();
    EXPECT_EQ(log.take(), (Events{"d1", "d2", "d3"}));
    EXPECT_TRUE(log.deleted.empty());
    EXPECT_EQ(frame(), (Events{"d2", "d3"}));
    EXPECT_EQ(log.deleted, (std::set<int>{1, 4}));
    list.update(0.1f);
    EXPECT_EQ(log.take(), (Events{"u2", "u3"}));
}

// Removing from inside an update: the object itself, one already updated and
// one not yet reached. Nothing is updated twice or deleted twice.
TEST_F(AutonomousObjectListTest, RemoveFromInsideAnUpdate) {
    Probe* first = add(1);
    Probe* second = add(2);
    Probe* third = add(3);
    add(4);
    bool armed = false;
    second->onUpdate = [&](AutonomousObjectList& l) {
        if (!armed) return;
        l.remove(second);
        l.remove(first);
        l.remove(third);
    };
    list.update(0.1f);
    log.take();
    armed = true;
    list.update(0.1f);
    EXPECT_EQ(log.take(), (Events{"u1", "u2", "u4"}));
    EXPECT_EQ(frame(), Events{"d4"});
    EXPECT_EQ(log.deleted, (std::set<int>{1, 2, 3}));
    list.update(0.1f);
    EXPECT_EQ(log.take(), Events{"u4"});
}

TEST_F(AutonomousObjectListTest, OptionalPassRunsOnlyWhenAnObjectAsksForIt) {
    add(1);
    Probe* marker = add(2);
    list.update(0.1f);
    frame();
    list.drawOptionalAll();
    EXPECT_EQ(log.take(), Events{});
    marker->setDrawFlags(AutonomousObject::kDrawOptional);
    list.drawOptionalAll();  // the flags come from the snapshot, not the objects
    EXPECT_EQ(log.take(), Events{});
    frame();
    list.drawOptionalAll();
    EXPECT_EQ(log.take(), (Events{"o1", "o2"}));
}

TEST_F(AutonomousObjectListTest, TheActiveArrayGrowsBeyondItsCapacity) {
    for (int id = 0; id < 2500; ++id) add(id);
    list.update(0.1f);
    EXPECT_EQ(log.take().size(), 2500u);
    EXPECT_EQ(frame().size(), 2500u);
    list.update(0.1f);
    const Events updated = log.take();
    ASSERT_EQ(updated.size(), 2500u);
    EXPECT_EQ(updated.front(), "u0");
    EXPECT_EQ(updated.back(), "u2499");
}

TEST_F(AutonomousObjectListTest, ClearDeletesOwnedObjectsAndEmptiesTheSnapshot) {
    add(1);
    Probe* unit = add(2, false);
    list.update(0.1f);
    frame();
    add(3);  // waiting in the add buffer
    list.clear();
    EXPECT_EQ(log.deleted, (std::set<int>{1, 3}));
    list.drawAll();  // no flush between: nothing deleted may be drawn
    list.drawLateAll();
    EXPECT_EQ(log.take(), Events{});
    list.update(0.1f);
    EXPECT_EQ(frame(), Events{});
    delete unit;
}

TEST(AutonomousObjectListLife, DestructionDeletesEveryOwnedObject) {
    Log log;
    Probe* unit = new Probe(log, 5, false);
    {
        AutonomousObjectList list(8);
        auto* finished = new Probe(log, 1);
        list.add(finished);
        list.add(new Probe(log, 2));
        list.update(0.1f);
        finished->finished = true;
        list.update(0.1f);  // 1 waits on the dead list
        list.add(new Probe(log, 3));
        list.add(unit);
    }
    EXPECT_EQ(log.deleted, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(log.live, 1);
    delete unit;
}

TEST(AutonomousObjectStorage, ObjectsLiveInAlignedSlabBlocksAndTellTheirAttachment) {
    struct Attachment : AutonomousObject::IAttachedObject {
        void onDetached() override { ++calls; }
        int calls = 0;
    };
    struct Wide : AutonomousObject {
        explicit Wide(IAttachedObject* a) { attachedObject = a; }
        void draw() override {}
        void update(AutonomousObjectList&, float) override {}
        double value = 1.5;
        void* pointer = nullptr;
        char tail[3] = {};
    };
    Attachment attachment;
    std::vector<Wide*> made;
    for (int i = 0; i < 10; ++i) {
        made.push_back(new Wide(&attachment));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(made.back()) % 16, 0u);
    }
    Wide* last = made.back();
    made.pop_back();
    delete last;
    EXPECT_EQ(attachment.calls, 1);
    Wide* again = new Wide(nullptr);
    EXPECT_EQ(again, last);  // the freed block of the same class comes back
    EXPECT_EQ(again->owner(), nullptr);
    delete again;
    for (Wide* w : made) delete w;
    EXPECT_EQ(attachment.calls, 10);
}
