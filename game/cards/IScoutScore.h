// A target card's scoring rule over the candidates of a sighted-enemy memory.
#pragma once

#include <cstdint>

class ICommandUnit;

class IScoutScore {
public:
    virtual ~IScoutScore() = default;

    // The candidate's score for self; 0 means not eligible.
    virtual int32_t score(ICommandUnit* self, ICommandUnit* candidate, ICommandUnit* argument) const = 0;
};
