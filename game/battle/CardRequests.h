// The two requests that reach the battle logic from outside its tick: a card
// use the player ordered, and a card effect whose charge has run out. Both
// queue under the session's request lock and are taken one per tick.
#pragma once

#include <cstdint>

class ICardExecuter;
class ICommandUnit;

struct CardCommand {
    int32_t group;       // the deck's group
    int32_t entryIndex;  // the line in that deck
    int32_t kind;        // 1 the line's pilot card, 2 its first item card, 3 its second
};

struct CardApplyRequest {
    ICardExecuter* card;  // the card whose effect is applied
    ICommandUnit* unit;   // the unit that used it
    ICommandUnit* target;  // its first target, or null
    int32_t slotValue;    // 0 for the pilot card and item slot 1, 1 for item slot 2
};
