// What a scenario scene tells its observers (the battle scene) when it ends.
#pragma once

#include <cstdint>

struct ScenarioSceneNotifyParam {
    bool ended;         // always true
    int32_t deckIndex;  // the user's deck index; 0 without a user
    // 1 a pilot card, 2 an item card of slot 1, 3 an item card of slot 2,
    // 0 a script event.
    int32_t code;
    int32_t side;  // the user's side; 0 without a user
};
