// A unit's running card effects, as the unit reads them. The list itself is
// built with the cards; the unit owns the one it is handed.
#pragma once

#include <cstdint>

class CardEffectObjectList {
public:
    virtual ~CardEffectObjectList() = default;

    // The sum of a float parameter over the running effects; with withCards 1
    // and a unit bound to its deck line, the values of the key on the unit's
    // target and action cards are added too.
    virtual float sumParameter(int32_t key, int32_t withCards) = 0;
};
