// The factory of one kind of bullet (or of the track bullet that carries a
// melee blow): its launch speed, the bullet it makes and the fire and hit
// sounds of its kind. A weapon shoots only through its factory's fire.
//
// Every factory takes the next entry of a global table of 64 when it is built
// and clears that entry when it goes. Factories are built, and their sounds
// loaded, on the main thread before any battle; fire and playHitSound run on
// the battle logic thread.
#pragma once

#include <d3dx9math.h>

#include <cstdint>

class AbstractBullet;
class ICommandUnit;
struct WeaponSpec;

class IBulletFactory {
public:
    static constexpr int kTableSize = 64;

    // Takes the next table entry; std::length_error past the 64th.
    IBulletFactory();
    // Clears the factory's entry; the count is not lowered.
    virtual ~IBulletFactory();
    IBulletFactory(const IBulletFactory&) = delete;
    IBulletFactory& operator=(const IBulletFactory&) = delete;

    // True for the beam-sabre track factory only: a held weapon draws its
    // blades when its muzzle factory answers true.
    virtual bool isBlade() { return false; }
    // Launch speed in world units per second.
    virtual float getBulletSpeed() { return 600; }
    // A new bullet of the factory's kind (the caller's from then on).
    virtual AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                         const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) = 0;
    // Looks the two sounds up in the sound map; one that cannot be loaded
    // keeps -1.
    virtual void loadSounds() = 0;

    // Counts the shot on the shooter and the target (either may be null),
    // tells the shot-event listener, plays the fire sound at the start, makes
    // the bullet with the side mode and this factory, and makes it the
    // shooter's live bullet when the weapon's type is 4. The caller adds the
    // bullet to the object list.
    AbstractBullet* fire(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                         const D3DXVECTOR3& start, const D3DXVECTOR3& velocity, int32_t sideMode);
    // Plays the hit sound at the position, when there is one.
    void playHitSound(const D3DXVECTOR3& position);

    int32_t getIndex() const { return index; }
    int32_t getFireSoundId() const { return fireSoundId; }
    int32_t getHitSoundId() const { return hitSoundId; }

    // The table's entry (null when empty or beyond the count) and its count.
    static IBulletFactory* at(int32_t index);
    static int32_t count();

protected:
    // "fire_" and "hit_" + kind from "Resource/sound/"; -1 for a sound that
    // cannot be loaded (or without a sound bank).
    void loadSoundsOfKind(const char* kind);

    int32_t index;
    int32_t fireSoundId = -1;  // -1: no sound
    int32_t hitSoundId = -1;
};

// loadSounds of every factory of the table, in table order.
void initBulletFactories();
