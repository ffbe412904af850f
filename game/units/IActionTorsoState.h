// One state of a unit's torso machine: how the upper body searches, turns,
// aims, fires and fights this tick. It runs right after the leg state, so it
// sees the position and heading the legs produced in the same tick. Like the
// leg states, every torso state is one static object without data.
#pragma once

class ActionCommand_pimpl;
class CommandUnit;
class PlatoonInfo;

class IActionTorsoState {
public:
    // One tick of dt seconds on the battle logic thread, outside the unit's
    // lock. The platoon may be null; no torso state reads it.
    virtual void execute(ActionCommand_pimpl& pimpl, CommandUnit& unit, PlatoonInfo* platoon, float dt) = 0;
    // The command counts as busy (the unit's draw and the session ask) while
    // this is true and the upper-body channel is past frame 0. True for every
    // torso state but the boot-up state.
    virtual bool isBusy() const { return true; }

protected:
    ~IActionTorsoState() = default;
};
