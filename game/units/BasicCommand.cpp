/*
 * Stores the commanded unit, but throws if either of the current battle's two pointers is null.
 */
#include "game/units/BasicCommand.h"

#include "game/battle/CurrentBattle.h"

#include <stdexcept>

BasicCommand::BasicCommand(ICommandUnit* unit) : unit(unit) {
    if (currentObjectList == nullptr || currentGameInformation == nullptr)
        throw std::runtime_error("AutonomousObjectList or IGameInformation does not initialized");
}
