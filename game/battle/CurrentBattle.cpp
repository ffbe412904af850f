/*
 * Gives the two shared battle pointers their storage, null at start.
 */
#include "game/battle/CurrentBattle.h"

QZCommonLib::AutonomousObjectList* currentObjectList = nullptr;
IGameInformation* currentGameInformation = nullptr;
