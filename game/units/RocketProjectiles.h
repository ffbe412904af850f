// The rocket-propelled rounds of bazookas and grenade launchers: a model
// with a capsule flame behind it, flying straight (steered by the common
// guidance when it has a target), dropping past its range, leaving a puff
// of smoke every 0.01 s and ending in a hit explosion. The two kinds differ
// only in their model, their puff and the bazooka's muzzle fire.
#pragma once

#include "commonlib/models/Material.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/Ignition.h"
#include "game/units/AbstractTrackableBullet.h"
#include "game/units/CapsuleMesh.h"
#include "game/units/RangeDrop.h"

namespace QZCommonLib {
class Object3D;
}

class AbstractRocketBullet : public AbstractTrackableBullet, public EffectToolBox {
public:
    static constexpr float kFlameMaxLength = 30, kFlameUnit = 0.1f;
    static constexpr D3DCOLOR kFlameColour = 0xFFFF801A;

    void draw() override {}
    // Logic thread: steer, the range end, the step, the muzzle fire once
    // (the bazooka's), a puff every 0.01 s, then a unit or the ground.
    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    // Main thread: the flame and the body's pose as they stand now.
    void onSnapshot() override;
    // The body at frame 0, then the flame, additive; nothing without the model.
    void drawTranslucent() override;
    // The map marker's picture again (the missiles' column).
    void extra() override;

    const CapsuleMesh& getFlame() const { return flameMesh; }
    const D3DXMATRIX& getBodyMatrix() const { return bodyMatrix; }

protected:
    // What sets a kind's puff apart: its start size base, its colour and its spread.
    struct Puff {
        float startSize;
        float colour[3];
        int32_t spreadRadius;
    };

    AbstractRocketBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                         const D3DXVECTOR3& velocity, ICommandUnit* target, const Puff& puff);

    virtual QZCommonLib::Object3D* model() const = 0;
    virtual void lightMuzzle(QZCommonLib::AutonomousObjectList&) {}

    D3DXVECTOR3 muzzlePoint;
    D3DXVECTOR3 launchVelocity;

private:
    void puffSmoke(QZCommonLib::AutonomousObjectList& list);

    float age = 0;
    bool puffDue = false;
    float lastPuffTime = 0;
    D3DXVECTOR3 stepVelocity{0, 0, 0};
    QZCommonLib::SimpleMaterial material;
    CapsuleMesh flameMesh;
    D3DXMATRIX bodyMatrix;
    IgnitionParam trailPuff{};
    RangeDrop rangeDrop;
    Puff puff;
};

// "BAZ_FIRE": lights the bazooka's muzzle fire on its first update.
class BazookaBullet : public AbstractRocketBullet {
public:
    BazookaBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                  const D3DXVECTOR3& velocity, ICommandUnit* target);

private:
    QZCommonLib::Object3D* model() const override;
    void lightMuzzle(QZCommonLib::AutonomousObjectList& list) override;

    bool muzzleDone = false;
};

// "GRN": no muzzle fire, a smaller and paler puff.
class GrenadeBullet : public AbstractRocketBullet {
public:
    GrenadeBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                  const D3DXVECTOR3& velocity, ICommandUnit* target);

private:
    QZCommonLib::Object3D* model() const override;
};
