/*
 * Forwards the command's calls to a private part that does the work, and ties that part's lifetime
 * to a holder. The constructor creates the part first, then hands it to the holder with its
 * deleting function. The destructor only releases the holder.
 */
#include "game/units/ActionCommand.h"

#include "game/units/ActionCommand_pimpl.h"
#include "game/units/CommandHolder.h"
#include "game/units/CommandUnit.h"
#include "game/units/RouteQueue.h"

namespace {

void deletePimpl(BasicCommand* pimpl) { delete pimpl; }

}  // namespace

ActionCommand::ActionCommand(CommandUnit* unit, PlatoonInfo* platoon, CardDeckEntry* entry, RouteQueue& queue)
    : BasicCommand(unit),
      pimpl(new ActionCommand_pimpl(*unit, platoon, entry, queue)),
      holder(new CommandHolder{1, pimpl, &deletePimpl}) {}

ActionCommand::ActionCommand(CommandUnit* unit, PlatoonInfo* platoon, CardDeckEntry* entry)
    : ActionCommand(unit, platoon, entry, RouteQueue::processWide()) {}

// pimpl is not deleted here directly; the holder has the pointer and deletePimpl for that.
ActionCommand::~ActionCommand() {
    if (holder->release()) delete holder;
}

void ActionCommand::update(float dt) { pimpl->update(dt); }
bool ActionCommand::isBusy() { return pimpl->isBusy(); }
bool ActionCommand::isMoving() { return pimpl->isMoving(); }
D3DXVECTOR3 ActionCommand::getVelocity() { return pimpl->getVelocity(); }
