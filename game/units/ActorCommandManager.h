// The script's handle on one scripted actor: every command goes through it to
// the bound actor, and does nothing while none is bound. Attacks and grenade
// throws are given only to a visible actor.
#pragma once

#include <cstdint>
#include <string>

class ActorCommandUnit;
class ICommandUnit;

class ActorCommandManager {
public:
    ~ActorCommandManager() = default;

    // Nothing: the actor runs its own machines.
    void update(float) {}
    void bind(ActorCommandUnit* actor) { actor_ = actor; }
    void noOperation() {}
    void moveTo(float x, float y, float z, float speed, bool forward);
    void backstep(float bearingDegrees, float distance, float speed);
    void jump(float height);
    void hover(float x, float y, float z);
    void hover2(float x, float y, float z, float speed);
    // weapon 1 to 3; the actor selects it, then attacks.
    void attack(ICommandUnit* target, int32_t weapon, float duration, float intervalFactor, bool bulletFlag);
    void throwGrenade(const std::string& modelName, float x, float y, float z, float flightTime);
    // Turns toward where the unit stands now; a unit that moves on is not
    // followed.
    void watchUnit(ICommandUnit* unit);
    // Turns toward a point 1000 away along the bearing (radians).
    void watchBearing(float bearing, float rate);
    void playAction(int32_t firstKey, int32_t lastKey, float speed);

    ActorCommandUnit* actor() const { return actor_; }

private:
    ActorCommandUnit* actor_ = nullptr;
};
