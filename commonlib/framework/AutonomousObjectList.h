// The list that owns, updates, draws and deletes self-updating objects.
//
// One thread updates the list (the battle's logic thread, or the main thread
// for a scenario scene); the main thread flushes it at the start of each drawn
// frame and then runs the draw passes over the snapshot that flush published.
// Lock order: update lock before dead-list lock, update lock before snapshot
// lock. The draw passes take only the snapshot lock, so they run while the
// logic thread updates.
#pragma once

#include <memory>

namespace QZCommonLib {

class AutonomousObject;

class AutonomousObjectList {
public:
    // Room for capacity objects in the active array and in each buffer, so a
    // battle's usual load never reallocates; more objects grow the array.
    explicit AutonomousObjectList(int capacity);
    // Flushes (deleting the finished objects), then clears.
    virtual ~AutonomousObjectList();
    AutonomousObjectList(const AutonomousObjectList&) = delete;
    AutonomousObjectList& operator=(const AutonomousObjectList&) = delete;

    // -------------------------------------------------------------- membership

    // Deletes every list-owned object of the active array and of the add
    // buffers and forgets the others; empties the draw snapshot too, so no
    // draw pass sees a deleted object. Takes the update lock, then the
    // snapshot lock. Finished objects waiting for deletion go at the next flush.
    virtual void clear();
    // Queues an object; from the next update on it is updated, and drawn after
    // the flush that follows. Null is ignored. Takes no lock: only the thread
    // that updates the list calls it, inside or between updates.
    virtual void add(AutonomousObject* object);
    // Takes an object out of the list; the others keep their order. A
    // list-owned object found in the list is deleted at the next flush (the
    // current snapshot may still draw it); one not found is left alone. Only
    // the thread that updates the list calls it, as add; it takes the update
    // lock (re-entered from inside an update) so that a flush never reads the
    // active array meanwhile.
    virtual void remove(AutonomousObject* object);

    // -------------------------------------------------------------- ticking

    // Updates every object by dt seconds, in the order in which they entered;
    // objects added meanwhile (by anyone's update) are updated in the same
    // tick with the same dt, until no object adds another. Finished list-owned
    // objects wait on the dead list; finished others are dropped.
    virtual void update(float dt);
    // The objects an update has taken in and that stay in the list (those
    // only queued by add since are not counted). Takes the update lock, so
    // any thread may ask.
    int count() const;

    // -------------------------------------------------------------- drawing (main thread)

    // draw of every snapshot object in order, yielding after each.
    virtual void drawAll();
    // drawOptional of every snapshot object, only when one of them has the
    // optional draw flag.
    virtual void drawOptionalAll();
    // drawTranslucent of every snapshot object in order, yielding after each.
    virtual void drawTranslucentAll();
    // At the start of each drawn frame, before any draw pass: deletes the
    // finished objects, publishes the active objects as the draw snapshot and
    // calls their onSnapshot. Holds the update lock throughout.
    virtual void flush();
    // drawLate of every snapshot object in order, yielding after each.
    virtual void drawLateAll();

private:
    struct Body;
    std::unique_ptr<Body> body_;
};

}  // namespace QZCommonLib
