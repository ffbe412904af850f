// The permutation rows of a deck over a platoon's members, made by the game
// information for a side and member count and owned by the platoon.
#pragma once

class AbstractCommandCardJuggler {
public:
    virtual ~AbstractCommandCardJuggler() = default;
};
