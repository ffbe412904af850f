// The bullet factories of the battle, one class per bullet kind, with their
// launch speeds and sound kinds. Factories 0 to 11 are static objects of
// BulletFactories.cpp, built in table order before the entry function runs;
// the start-up builds 12 and 13 on the heap.
#pragma once

#include "game/units/IBulletFactory.h"

// Table indexes of the factories.
enum BulletFactoryIndex : int32_t {
    kMachineGunFactory = 0,
    kBeamRifleFactory = 1,
    kMissileFactory = 2,
    kSaberTrackFactory = 3,
    kAxeTrackFactory = 4,  // and 5
    kCannonFactory = 6,
    kBazookaFactory = 7,
    kGrenadeFactory = 8,
    kCannon180mmFactory = 9,
    kHeatRodFactory = 10,
    kDiffuseBeamFactory = 11,
    kStraightMissileFactory = 12,
    kTsubazeriHitEffectFactory = 13,
};

// A factory of one speed and one sound kind ("fire_" / "hit_" + kind); each
// kind makes its own bullet.
class BulletFactoryOfKind : public IBulletFactory {
public:
    BulletFactoryOfKind(float speed, const char* soundKind) : speed_(speed), soundKind_(soundKind) {}

    float getBulletSpeed() override { return speed_; }
    void loadSounds() override { loadSoundsOfKind(soundKind_); }

private:
    float speed_;
    const char* soundKind_;
};

class MachineGunBulletFactory2 : public BulletFactoryOfKind {
public:
    MachineGunBulletFactory2() : BulletFactoryOfKind(600, "MG") {}
    // A MachineGunBullet2.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class BeamRifleBulletFactory2 : public BulletFactoryOfKind {
public:
    BeamRifleBulletFactory2() : BulletFactoryOfKind(600, "Beam") {}
    // A BeamRifleBullet2.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class MissileBulletFactory2 : public BulletFactoryOfKind {
public:
    MissileBulletFactory2() : BulletFactoryOfKind(600, "Missile") {}
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class SaberTrackFakeBulletFactory : public BulletFactoryOfKind {
public:
    SaberTrackFakeBulletFactory() : BulletFactoryOfKind(600, "BSword") {}
    bool isBlade() override { return true; }
    // A BladeTrackFakeBullet on the target the melee states chose.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class AxeTrackFakeBulletFactory : public BulletFactoryOfKind {
public:
    AxeTrackFakeBulletFactory() : BulletFactoryOfKind(600, "Axe") {}
    // A BladeTrackFakeBullet on the target the melee states chose.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class CannonBulletFactory : public BulletFactoryOfKind {
public:
    CannonBulletFactory() : BulletFactoryOfKind(600, "Cannon") {}
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class BazookaBulletFactory : public BulletFactoryOfKind {
public:
    BazookaBulletFactory() : BulletFactoryOfKind(450, "Cannon") {}
    // A BazookaBullet.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class GrenadeBulletFactory : public BulletFactoryOfKind {
public:
    GrenadeBulletFactory() : BulletFactoryOfKind(300, "Cannon") {}
    // A GrenadeBullet.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class CannonBullet180mmFactory : public BulletFactoryOfKind {
public:
    CannonBullet180mmFactory() : BulletFactoryOfKind(300, "Cannon") {}
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class HeatRodFakeBulletFactory : public BulletFactoryOfKind {
public:
    HeatRodFakeBulletFactory() : BulletFactoryOfKind(600, "BSword") {}
    // A HeatRodTrackFakeBullet that strikes the target when the lash lands.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class DiffuseBeamBulletFactory : public BulletFactoryOfKind {
public:
    DiffuseBeamBulletFactory() : BulletFactoryOfKind(600, "Beam") {}
    // A DiffuseBeamCreator.
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

class StraightMissileBulletFactory : public BulletFactoryOfKind {
public:
    StraightMissileBulletFactory() : BulletFactoryOfKind(600, "Missile") {}
    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

// Makes the clash of the shooter's blade with the target's.
class TsubazeriHitEffectFactory : public BulletFactoryOfKind {
public:
    TsubazeriHitEffectFactory() : BulletFactoryOfKind(600, "Axe") {}

    AbstractBullet* createBullet(ICommandUnit* shooter, ICommandUnit* target, const WeaponSpec& weapon,
                                 const D3DXVECTOR3& start, const D3DXVECTOR3& velocity) override;
};

// Every muzzle-effect name of the battle's weapons with its static factory,
// in the order the start-up registers them (registerFireEffectName).
void registerFireEffectNames();
