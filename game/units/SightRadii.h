// The sight of a unit: the ring of its sight circle and the arc of its fan,
// narrower while it moves.
#pragma once

class ICommandUnit;

struct SightRadii {
    float outer;
    float inner;
    float arcDegrees;  // each side of the unit's front
};

// From the unit's sight range and whether it moves.
SightRadii sightRadiiOf(ICommandUnit& unit);
