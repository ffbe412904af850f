// One scripted event: its trigger, its numbers and its timed commands, copied
// by value from the script reader into the data set and the session.
#pragma once

#include "game/battle/EventSceneCommand.h"

#include <cstdint>
#include <vector>

// What makes an event fire: nothing (kind 0), a battle time (1) or the
// destruction of a share of a range of units (2).
struct EventTrigger {
    int32_t kind = 0;
    float time = 0;       // TIME: seconds of battle time
    int32_t side = 0;     // DESTROY: 0 allies, 1 enemies
    int32_t first = 0;    // DESTROY: the range of unit numbers, from 1
    int32_t last = 0;
    float ratio = 0;      // DESTROY: the destroyed percentage that fires it
};

class EventSceneData {
public:
    EventSceneData(const EventTrigger& trigger, int32_t source, int32_t sequence,
                   std::vector<EventSceneCommand> commands);
    virtual ~EventSceneData() = default;

    // Set once the session has fired the event; false as read.
    virtual void markFired();
    virtual bool isFired() const;
    virtual int32_t getTriggerKind() const;
    virtual float getTriggerTime() const;
    virtual int32_t getTriggerSide() const;
    virtual int32_t getTriggerId1() const;
    virtual int32_t getTriggerId2() const;
    virtual float getTriggerRatio() const;
    // The script's source number: 0 for the benchmark script, the card's
    // number for a card cut-in script.
    virtual int32_t getSourceNumber() const;
    // The benchmark script numbers its timed and destruction events 1, 2, 3
    // in file order; every other event has 0.
    virtual int32_t getSequenceNumber() const;
    // In file order, the closing END last.
    virtual const std::vector<EventSceneCommand>& getCommands() const;

private:
    bool fired_ = false;
    EventTrigger trigger_;
    int32_t source_;
    int32_t sequence_;
    std::vector<EventSceneCommand> commands_;
};
