// The command that drives every unit of a battle from its line of its side's
// card deck: a leg machine and a torso machine run one after the other each
// tick, the choice of target and weapon, and the detour round impassable
// ground. Its insides are in ActionCommand_pimpl.
#pragma once

#include "game/units/BasicCommand.h"

class ActionCommand_pimpl;
class CardDeckEntry;
class CommandUnit;
class PlatoonInfo;
class RouteQueue;
struct CommandHolder;

class ActionCommand : public BasicCommand {
public:
    // Builds the private part (which may throw as BasicCommand does) and its
    // holder. platoon and entry are not owned and outlive the command; route
    // requests go to queue.
    ActionCommand(CommandUnit* unit, PlatoonInfo* platoon, CardDeckEntry* entry, RouteQueue& queue);
    // The same on the program's background worker.
    ActionCommand(CommandUnit* unit, PlatoonInfo* platoon, CardDeckEntry* entry);
    // Lets go of the private part, which cancels its route request.
    ~ActionCommand() override;
    ActionCommand(const ActionCommand&) = delete;
    ActionCommand& operator=(const ActionCommand&) = delete;

    void update(float dt) override;
    bool isFinished() override { return false; }
    bool isBusy() override;
    bool isMoving() override;
    D3DXVECTOR3 getVelocity() override;

    ActionCommand_pimpl& impl() { return *pimpl; }

private:
    ActionCommand_pimpl* pimpl;
    CommandHolder* holder;
};
