// The item effects: what the battle shows when an item card or a pilot skill
// takes effect. Each is a short-lived controller in the scenario's object
// list that, when updated, builds the item visual parts (and for three kinds
// a status visual), hands them to the list it is updated with and finishes;
// the boost, counter and indomitable-spirit kinds run a timeline of up to
// 10 s. An effect never deletes what it made: the list does, and the
// effects that keep a pointer to a part keep its liveness handle.
//
// They run on the thread that updates the scenario's list and take no locks.
#pragma once

#include "commonlib/framework/AutonomousObject.h"
#include "game/3DEffect/EffectToolBox.h"

#include <vector>

class ICommandUnit;

// The base of the effects at a map point or over the whole screen.
class AbstractItemEffect : public QZCommonLib::AutonomousObject, public EffectToolBox {
public:
    bool isListOwned() const override { return true; }
    bool isFinished() const override { return finished; }
    // The parts draw themselves.
    void draw() override {}
    void drawOptional() override {}
    void onSnapshot() override {}
    void drawTranslucent() override {}
    void extra() override {}
    void drawLate() override {}

protected:
    bool finished = false;
    float elapsed = 0;
};

// The base of the effects bound to a battle unit, or to a group of them.
class AbstractUnitItemEffect : public AbstractItemEffect {
public:
    ICommandUnit* getUnit() const { return unit; }

protected:
    explicit AbstractUnitItemEffect(ICommandUnit* owner) : unit(owner) {}
    // Copies the group: the scenario refills its own array for every group
    // effect it makes.
    explicit AbstractUnitItemEffect(const std::vector<ICommandUnit*>& members)
        : unit(members.empty() ? nullptr : members.front()), group(members) {}

    ICommandUnit* unit;  // not owned
    std::vector<ICommandUnit*> group;
};
