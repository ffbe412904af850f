#include "commonlib/framework/AutonomousObjectList.h"

#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/base/CriticalSection.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace QZCommonLib {

namespace {

using ObjectVector = std::vector<AutonomousObject*>;

// Replaces the first occurrence of object by null; true when there was one.
bool takeOut(ObjectVector& objects, AutonomousObject* object) {
    const auto at = std::find(objects.begin(), objects.end(), object);
    if (at == objects.end()) return false;
    *at = nullptr;
    return true;
}

void deleteOwned(ObjectVector& objects) {
    for (AutonomousObject* object : objects)
        if (object != nullptr && object->isListOwned()) delete object;
    objects.clear();
}

}  // namespace

// Entries taken out by remove, and entries already settled during an update
// pass, are null: the pass skips them, flush leaves them out of the snapshot,
// and remove can never find an object twice.
struct AutonomousObjectList::Body {
    Body(AutonomousObjectList& owner, int capacity) : list(owner) {
        const auto reserved = static_cast<std::size_t>(std::max(capacity, 0));
        for (ObjectVector* v : {&active, &addA, &addB, &dead, &snapshot}) v->reserve(reserved);
    }

    // Updates source[i] and settles it: returns it when it stays in the list;
    // otherwise it has gone to the dead list (finished, list-owned) or been
    // dropped. Either way its entry in source is now null.
    AutonomousObject* step(ObjectVector& source, std::size_t i, float dt) {
        AutonomousObject* object = source[i];
        if (object == nullptr) return nullptr;
        object->update(list, dt);
        if (source[i] != object) return nullptr;  // removed itself during its update
        source[i] = nullptr;
        if (!object->isFinished()) return object;
        if (object->isListOwned()) {
            CriticalSection::Guard locked(deadLock);
            dead.push_back(object);
        }
        return nullptr;
    }

    // Updates the entries of an add buffer and appends those that stay.
    void absorb(ObjectVector& buffer, float dt) {
        for (std::size_t i = 0; i < buffer.size(); ++i)
            if (AutonomousObject* object = step(buffer, i, dt)) active.push_back(object);
        buffer.clear();
    }

    CriticalSection updateLock;
    CriticalSection deadLock;
    CriticalSection snapshotLock;
    ObjectVector active;  // in the order the objects entered
    ObjectVector addA;
    ObjectVector addB;
    ObjectVector* currentAdd = &addA;
    ObjectVector dead;  // finished list-owned objects, deleted by flush
    ObjectVector snapshot;  // what the draw passes read
    std::uint32_t snapshotFlags = 0;  // draw flags of the snapshot, ORed
    AutonomousObjectList& list;
};

AutonomousObjectList::AutonomousObjectList(int capacity) : body_(std::make_unique<Body>(*this, capacity)) {}

AutonomousObjectList::~AutonomousObjectList() {
    flush();
    clear();
}

void AutonomousObjectList::clear() {
    Body& b = *body_;
    CriticalSection::Guard update(b.updateLock);
    {
        CriticalSection::Guard snapshot(b.snapshotLock);
        b.snapshot.clear();
        b.snapshotFlags = 0;
    }
    deleteOwned(b.active);
    deleteOwned(b.addA);
    deleteOwned(b.addB);
}

void AutonomousObjectList::add(AutonomousObject* object) {
    if (object != nullptr) body_->currentAdd->push_back(object);
}

// Takes the update lock (re-entered when called from inside an update), so
// that a flush on the main thread never reads the active array meanwhile.
void AutonomousObjectList::remove(AutonomousObject* object) {
    if (object == nullptr) return;
    Body& b = *body_;
    CriticalSection::Guard update(b.updateLock);
    const bool inActive = takeOut(b.active, object);
    const bool inA = takeOut(b.addA, object);
    const bool inB = takeOut(b.addB, object);
    if ((inActive || inA || inB) && object->isListOwned()) {
        CriticalSection::Guard dead(b.deadLock);
        b.dead.push_back(object);
    }
}

void AutonomousObjectList::update(float dt) {
    Body& b = *body_;
    CriticalSection::Guard update(b.updateLock);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < b.active.size(); ++i)
        if (AutonomousObject* object = b.step(b.active, i, dt)) b.active[kept++] = object;
    b.active.resize(kept);
    // Objects added while one buffer is absorbed land in the other, so every
    // addition of this tick is updated in this tick.
    while (!b.addA.empty() || !b.addB.empty()) {
        b.currentAdd = &b.addB;
        b.absorb(b.addA, dt);
        b.currentAdd = &b.addA;
        b.absorb(b.addB, dt);
    }
}

int AutonomousObjectList::count() const {
    Body& b = *body_;
    CriticalSection::Guard update(b.updateLock);
    return static_cast<int>(std::count_if(b.active.begin(), b.active.end(),
                                          [](const AutonomousObject* object) { return object != nullptr; }));
}

void AutonomousObjectList::flush() {
    Body& b = *body_;
    CriticalSection::Guard update(b.updateLock);
    {
        CriticalSection::Guard dead(b.deadLock);
        for (AutonomousObject* object : b.dead) delete object;
        b.dead.clear();
    }
    CriticalSection::Guard snapshot(b.snapshotLock);
    b.snapshot.clear();
    b.snapshotFlags = 0;
    for (AutonomousObject* object : b.active) {
        if (object == nullptr) continue;
        b.snapshot.push_back(object);
        b.snapshotFlags |= object->drawFlags;
        object->onSnapshot();
    }
}

// -------------------------------------------------------------- draw passes

namespace {

// Runs one pass over the snapshot (its lock held by the caller); with yield,
// gives the logic thread the processor after each object.
template <typename Pass>
void drawSnapshot(const ObjectVector& snapshot, bool yield, Pass pass) {
    for (AutonomousObject* object : snapshot) {
        pass(*object);
        if (yield) Sleep(0);
    }
}

}  // namespace

void AutonomousObjectList::drawAll() {
    CriticalSection::Guard locked(body_->snapshotLock);
    drawSnapshot(body_->snapshot, true, [](AutonomousObject& o) { o.draw(); });
}

void AutonomousObjectList::drawOptionalAll() {
    CriticalSection::Guard locked(body_->snapshotLock);
    if ((body_->snapshotFlags & AutonomousObject::kDrawOptional) == 0) return;
    drawSnapshot(body_->snapshot, false, [](AutonomousObject& o) { o.drawOptional(); });
}

void AutonomousObjectList::drawTranslucentAll() {
    CriticalSection::Guard locked(body_->snapshotLock);
    drawSnapshot(body_->snapshot, true, [](AutonomousObject& o) { o.drawTranslucent(); });
}

void AutonomousObjectList::drawLateAll() {
    CriticalSection::Guard locked(body_->snapshotLock);
    drawSnapshot(body_->snapshot, true, [](AutonomousObject& o) { o.drawLate(); });
}

}  // namespace QZCommonLib
