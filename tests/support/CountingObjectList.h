// An object list that counts the objects added to it, for the tests of what
// bullets and units spawn.
#pragma once

#include "commonlib/framework/AutonomousObjectList.h"

struct CountingObjectList : QZCommonLib::AutonomousObjectList {
    CountingObjectList() : AutonomousObjectList(8) {}
    void add(QZCommonLib::AutonomousObject* object) override {
        ++added;
        AutonomousObjectList::add(object);
    }
    int added = 0;
};
