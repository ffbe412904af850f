// What a unit asks of the command that drives it: the action command of the
// card deck and the scripted actors' commands derive from it. The unit owns
// its command and updates it on the battle logic thread in slices of at most
// 0.16 s.
#pragma once

#include <d3dx9math.h>

class BasicCommand {
public:
    virtual ~BasicCommand() = default;

    // Runs the command's leg and torso states for dt seconds.
    virtual void update(float dt) = 0;
    // Once true the unit deletes the command.
    virtual bool isFinished() = 0;
    virtual bool isBusy() = 0;
    virtual bool isMoving() = 0;
    virtual D3DXVECTOR3 getVelocity() = 0;
};
