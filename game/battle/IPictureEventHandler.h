// The battle screen's queue of events to play: the session posts, on the
// logic thread, every scripted event that fires and every pilot or item card
// that begins; the screen takes one record per draw on the main thread and
// turns it into a scenario scene.
#pragma once

#include <cstdint>

class AbstractCard;
class ICommandUnit;

// Copied by value into and out of the queue.
struct FiredEventRecord {
    int32_t kind;          // 0 item-card cut-in, 1 pilot-card cut-in, 2 scripted event
    AbstractCard* card;    // the card used; for kind 2 the card the session names
    ICommandUnit* unit;    // the user; for kind 2 the unit the session names, or null
    ICommandUnit* param1;  // kinds 0 and 1: the first target stored by the use, or null
    int32_t param2;        // kinds 0 and 1: the slot value of the use; 0 for kind 2
    int32_t eventNumber;   // kind 2: the event's sequence number; 0 otherwise
};

class IPictureEventHandler {
public:
    virtual ~IPictureEventHandler() = default;

    // Appends a copy under the queue lock (logic thread).
    virtual void postEvent(const FiredEventRecord& record) = 0;
    // No record is waiting, read under the queue lock (logic thread).
    virtual bool isQueueEmpty() = 0;
};
