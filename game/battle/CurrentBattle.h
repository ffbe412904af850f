// The running battle, as the bullets, the commands and the unit explosion
// reach it: set by the session's set-up on the main thread before the logic
// thread starts, read from then on by either thread.
#pragma once

namespace QZCommonLib {
class AutonomousObjectList;
}
class IGameInformation;

// The session's object list and the session as game information; null while
// no battle is set up.
extern QZCommonLib::AutonomousObjectList* currentObjectList;
extern IGameInformation* currentGameInformation;
