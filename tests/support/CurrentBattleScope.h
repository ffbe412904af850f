// Makes a session double and its object list the current battle for the
// scope's lifetime, as the session's set-up does for the commands it builds.
#pragma once

#include "game/battle/CurrentBattle.h"

class CurrentBattleScope {
public:
    CurrentBattleScope(QZCommonLib::AutonomousObjectList* objects, IGameInformation* game) {
        currentObjectList = objects;
        currentGameInformation = game;
    }
    ~CurrentBattleScope() {
        currentObjectList = nullptr;
        currentGameInformation = nullptr;
    }
    CurrentBattleScope(const CurrentBattleScope&) = delete;
    CurrentBattleScope& operator=(const CurrentBattleScope&) = delete;
};
