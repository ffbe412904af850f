// The listener that IBulletFactory::fire tells of every shot: it keeps each
// weapon fired by the weapon's index. The battle session sets no listener, so
// in a battle nothing is recorded.
#pragma once

#include <d3dx9math.h>

#include <cstdint>
#include <map>

class ICommandUnit;
struct WeaponSpec;

class ShotEventRecorder {
public:
    // While set, fire passes nothing on.
    bool suppress = false;

    // Logic thread, from IBulletFactory::fire.
    void onShot(int32_t factoryIndex, ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, int32_t sideMode);

    // The weapon recorded under that index, or null.
    const WeaponSpec* recordedWeapon(int32_t index) const;

private:
    std::map<int32_t, const WeaponSpec*> weapons_;
};

// Replaces the listener that fire tells (null: none; not owned).
void setShotEventListener(ShotEventRecorder* listener);
ShotEventRecorder* getShotEventListener();
