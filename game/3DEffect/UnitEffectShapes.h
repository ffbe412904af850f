// The status visuals made of rings and shells: evasion up (spinning additive
// rings shedding sparks) and down (slow dark rings), defence up and the
// counter (a coloured shell that flashes at each hit), defence down (a dark
// shell swept by falling rings) and attack down (rings dropping over the
// unit). Each takes (unit, the battle's object list, magnitude), builds its
// parts and hands them to the list; the caller then adds the controller to
// the same list. Threads and ownership as in AbstractUnitEffect.h.
#pragma once

#include "game/3DEffect/AbstractUnitEffect.h"

#include <cstdint>
#include <memory>

class UnitEffect_AvoidUp : public AbstractUnitEffect {
public:
    UnitEffect_AvoidUp(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
    void fadeOut() override;
    void resize(float magnitude) override;
};

class UnitEffect_AvoidDown : public AbstractUnitEffect {
public:
    UnitEffect_AvoidDown(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
    void fadeOut() override;
    void resize(float magnitude) override;
};

class UnitEffect_DefenseUp : public AbstractUnitEffect {
public:
    // Owns creator, which colours the two shells.
    UnitEffect_DefenseUp(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude,
                         IColCreator* creator);
    void build(float magnitude) override;
    // Both shells flash (the card-effect list calls it at every hit).
    void restart() override;
    void fadeOut() override;
    void resize(float magnitude) override;

private:
    std::unique_ptr<IColCreator> creator_;
};

// The defence-up shell in the colour of creator, always at magnitude 70.
class UnitEffect_Counter : public UnitEffect_DefenseUp {
public:
    UnitEffect_Counter(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, IColCreator* creator);
};

class UnitEffect_DefenseDown : public AbstractUnitEffect {
public:
    UnitEffect_DefenseDown(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
    // One falling ring every 0.5 s, ten in all.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void fadeOut() override;
    void resize(float magnitude) override;

private:
    int32_t ringsLeft_ = 10;
    // The first shell's unit radius and radius, which the rings sweep.
    float shellUnitRadius_ = 0, shellRadius_ = 0;
};

class UnitEffect_AttackDown : public AbstractUnitEffect {
public:
    // Builds nothing: the first update makes the first ring.
    UnitEffect_AttackDown(ICommandUnit* unit, QZCommonLib::AutonomousObjectList& list, float magnitude);
    void build(float magnitude) override;
    // One dropping ring every 0.5 s from the first update on, ten in all.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void fadeOut() override;
    void resize(float magnitude) override;

private:
    int32_t ringsLeft_ = 10;
};
