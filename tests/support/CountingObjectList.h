// An object list that counts the objects added to it, and notes them and their types,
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
        objects.push_back(object);
        AutonomousObjectList::add(object);
    }
    // How many of the added objects were of type T exactly.
    template <typename T>
    long addedOf() const {
        return std::count_if(kinds.begin(), kinds.end(), [](const std::type_info* k) { return *k == typeid(T); });
    }
    // The added objects of type T, in order of adding (deleted ones too: look
    // at them only while the list still holds them).
    template <typename T>
    std::vector<T*> addedObjects() const {
        std::vector<T*> found;
        for (QZCommonLib::AutonomousObject* object : objects)
            if (T* t = dynamic_cast<T*>(object)) found.push_back(t);
        return found;
    }
    int added = 0;
    std::vector<const std::type_info*> kinds;
    std::vector<QZCommonLib::AutonomousObject*> objects;
};
