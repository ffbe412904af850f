// One state of a unit's leg machine: how the unit walks and turns this tick.
// Every state is one static object without data of its own; all per-unit data
// lives in the command's private part, so a state change is a pointer
// assignment plus a code written into the unit. States are never deleted.
#pragma once

class ActionCommand_pimpl;
class CommandUnit;
class PlatoonInfo;

class IActionState {
public:
    // One tick of dt seconds on the battle logic thread, outside the unit's
    // lock. The platoon may be null; no leg state reads it.
    virtual void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) = 0;

protected:
    ~IActionState() = default;
};
