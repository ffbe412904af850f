/*
 * Holds an event's trigger and commands unchanged after construction; the fired flag is its only
 * state that moves, and it goes one way. Each copy has its own flag, so marking one leaves the
 * others unfired.
 */
#include "game/battle/EventSceneData.h"

#include <utility>

// Takes the commands by value and moves them in, so a caller that hands over its list avoids
// copying it.
EventSceneData::EventSceneData(const EventTrigger& trigger, int32_t source, int32_t sequence,
                               std::vector<EventSceneCommand> commands)
    : trigger_(trigger), source_(source), sequence_(sequence), commands_(std::move(commands)) {}

void EventSceneData::markFired() { fired_ = true; }
bool EventSceneData::isFired() const { return fired_; }
int32_t EventSceneData::getTriggerKind() const { return trigger_.kind; }
float EventSceneData::getTriggerTime() const { return trigger_.time; }
int32_t EventSceneData::getTriggerSide() const { return trigger_.side; }
int32_t EventSceneData::getTriggerId1() const { return trigger_.first; }
int32_t EventSceneData::getTriggerId2() const { return trigger_.last; }
float EventSceneData::getTriggerRatio() const { return trigger_.ratio; }
int32_t EventSceneData::getSourceNumber() const { return source_; }
int32_t EventSceneData::getSequenceNumber() const { return sequence_; }
const std::vector<EventSceneCommand>& EventSceneData::getCommands() const { return commands_; }
