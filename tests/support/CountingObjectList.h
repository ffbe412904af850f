// An object list that counts the objects added to it, and notes their types,
// for the tests of what bullets and units spawn.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/framework/AutonomousObjectList.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

struct CountingObjectList : QZCommonLib::AutonomousObjectList {
    CountingObjectList() : AutonomousObjectList(8) {}
    void add(QZCommonLib::AutonomousObject* object) override {
        ++added;
        kinds.push_back(&typeid(*object));
        AutonomousObjectList::add(object);
    }
    // How many of the added objects were of type T exactly.
    template <typename T>
    long addedOf() const {
        return std::count_if(kinds.begin(), kinds.end(), [](const std::type_info* k) { return *k == typeid(T); });
    }
    int added = 0;
    std::vector<const std::type_info*> kinds;
};
