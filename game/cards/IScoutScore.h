// A target card's scoring rule: how much a sighted enemy is worth as the
// target of a unit. The sighted-enemy memory picks the best-scoring entry.
#pragma once

#include <cstdint>

class ICommandUnit;

class IScoutScore {
public:
    virtual ~IScoutScore() = default;
    // 0: not eligible; higher scores win.
    virtual int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const = 0;
};
