// One record of the pilot table: a pilot's abilities, which units read in the
// hit, damage and melee rules.
#pragma once

#include <string>

struct PilotSpec {
    int id = 0;
    std::string name;    // cp932
    int melee = 0;
    int shooting = 0;
    int artillery = 0;
    int evasion = 0;
    int defence = 0;
    float reaction = 0;
    int specialAptitude = 0;
    int load = 0;
    std::string line;    // cp932
};
