/*
 * Passes scripted orders for movement, attack, gaze and animation on to one actor. An order given
 * while there is no actor is dropped without a report, and attacks and grenades also need the
 * actor to be visible. Some orders are converted first, such as a weapon number into an index or a
 * bearing into a point to look at.
 */
#include "game/units/ActorCommandManager.h"

#include "game/units/ActorCommandUnit.h"
#include "game/units/TargetBearing.h"

void ActorCommandManager::moveTo(float x, float y, float z, float speed, bool forward) {
    if (actor_ != nullptr) actor_->moveTo(x, y, z, speed, forward);
}

void ActorCommandManager::backstep(float bearingDegrees, float distance, float speed) {
    if (actor_ != nullptr) actor_->backstep(bearingDegrees, distance, speed);
}

void ActorCommandManager::jump(float height) {
    if (actor_ != nullptr) actor_->jump(height);
}

void ActorCommandManager::hover(float x, float y, float z) {
    if (actor_ != nullptr) actor_->hover(x, y, z);
}

void ActorCommandManager::hover2(float x, float y, float z, float speed) {
    if (actor_ != nullptr) actor_->hover2(x, y, z, speed);
}

void ActorCommandManager::attack(ICommandUnit* target, int32_t weapon, float duration, float intervalFactor,
                                 bool bulletFlag) {
    if (actor_ == nullptr || !actor_->isVisible()) return;
    // Weapon numbers count from 1 here, so weapon 1 selects index 0. The selection comes first
    // because attack is not told which weapon to use.
    actor_->selectWeapon(weapon - 1);
    actor_->attack(target, duration, intervalFactor, bulletFlag);
}

void ActorCommandManager::throwGrenade(const std::string& modelName, float x, float y, float z, float flightTime) {
    if (actor_ != nullptr && actor_->isVisible()) actor_->throwGrenade(modelName, x, y, z, flightTime);
}

// Hands over the unit's position at the time of the call, not the unit, so later movement needs
// another call.
void ActorCommandManager::watchUnit(ICommandUnit* unit) {
    if (actor_ != nullptr && unit != nullptr)
        actor_->watchPoint(unit->position.x, unit->position.y, unit->position.z, 1.0f);
}

void ActorCommandManager::watchBearing(float bearing, float rate) {
    if (actor_ == nullptr) return;
    // Turns the bearing into a point 1000 units from the actor, because watchPoint takes a place
    // and not an angle.
    const D3DXVECTOR3 point = actor_->position + facingOf(bearing) * 1000.0f;
    actor_->watchPoint(point.x, point.y, point.z, rate);
}

void ActorCommandManager::playAction(int32_t firstKey, int32_t lastKey, float speed) {
    if (actor_ != nullptr) actor_->playAction(firstKey, lastKey, speed);
}
