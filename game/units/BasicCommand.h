// What a unit asks of the command that drives it: the action command of the
// card deck and the scripted actors' commands derive from it. The unit owns
// its command and updates it on the battle logic thread in slices of at most
// 0.16 s.
#pragma once

#include <d3dx9math.h>

class ICommandUnit;

class BasicCommand {
public:
    // A command of no unit (commands that drive nothing through the battle).
    BasicCommand() = default;
    // Stores the commanded unit (not owned). Throws std::runtime_error while
    // the session has not set the current object list and game information:
    // a command is always built after the battle's set-up.
    explicit BasicCommand(ICommandUnit* unit);
    virtual ~BasicCommand() = default;

    // Runs the command's leg and torso states for dt seconds.
    virtual void update(float dt) = 0;
    // Once true the unit deletes the command.
    virtual bool isFinished() = 0;
    virtual bool isBusy() = 0;
    virtual bool isMoving() = 0;
    virtual D3DXVECTOR3 getVelocity() = 0;

protected:
    ICommandUnit* unit = nullptr;
};
