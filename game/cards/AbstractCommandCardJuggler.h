// The deck's permutation rows over a platoon's members: which member takes
// which line's cards. Made by the game information for a side and a member
// count (IGameInformation::createCardJuggler), owned and deleted by the
// platoon; its rows come with the decks.
#pragma once

class AbstractCommandCardJuggler {
public:
    virtual ~AbstractCommandCardJuggler() = default;
};
