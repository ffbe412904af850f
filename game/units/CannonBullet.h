// The ballistic shell of "CAN_FIRE": it falls under a gravity of 490 units
// per second squared, is steered toward its target only while it descends,
// leaves a smoke puff every 0.01 s, shows a muzzle flash for its first
// 0.15 s and a cloud of muzzle smoke at 0.1 s, and on impact damages the
// unit it strikes and, as a blast, every unit within 120.
//
// update runs on the battle logic thread; onSnapshot (main thread, under the
// object list's update lock) copies what the draw reads, and the draw builds
// its flame and flash geometry from that copy alone.
#pragma once

#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/EffectToolBox.h"
#include "game/3DEffect/Ignition.h"
#include "game/units/AbstractTrackableBullet.h"
#include "game/units/CapsuleMesh.h"
#include "game/units/RangeDrop.h"

#include <d3d9.h>

#include <array>
#include <cstdint>

class CannonBullet : public AbstractTrackableBullet, public EffectToolBox {
public:
    static constexpr float kGravity = 490;
    static constexpr float kBlastRadius = 120;

    CannonBullet(ICommandUnit* shooter, const WeaponSpec& weapon, const D3DXVECTOR3& start,
                 const D3DXVECTOR3& velocity, ICommandUnit* target);

    void update(QZCommonLib::AutonomousObjectList& list, float dt) override;
    void onSnapshot() override;
    void draw() override {}
    // The glowing core, the square facing the viewer, the muzzle flash while
    // it lasts and the flame back toward the muzzle.
    void drawTranslucent() override;
    // The map marker's picture again.
    void extra() override;

    float getAge() const { return age; }
    const D3DXVECTOR3& getVelocity() const { return velocity; }
    float getFlashSize() const { return flashSize; }
    float getFlashAlpha() const { return flashAlpha; }
    // Whether the last snapshot saw the muzzle flash.
    bool drawsFlash() const { return drawn.age <= flashTime; }

private:
    void trailPuffAt(QZCommonLib::AutonomousObjectList& list);
    void muzzleSmoke(QZCommonLib::AutonomousObjectList& list);
    // Every unit of the battle but spared within the blast radius (through
    // the hit test's side filter) takes a blast of the shell's power.
    void blast(ICommandUnit* spared);
    void drawFlash(IDirect3DDevice9* device);
    void drawFlame(IDirect3DDevice9* device);

    float flashTime = 0.15f;
    float age = 0;
    std::array<BillboardVertex, 12> coreVertices;
    std::array<BillboardVertex, 4> facingQuadVertices;
    std::array<BillboardVertex, 4> flashVertices;
    std::array<BillboardVertex, 4> sideFlashVertices;
    CapsuleMesh flameMesh;
    float flashSize = 5;
    float sideFlashHalfWidth = 7.5f;
    float sideFlashLength = 15;
    float flashAlpha = 1;
    bool smokeDone = false;
    D3DXVECTOR3 smokeDrift;
    D3DXVECTOR3 muzzlePoint;
    D3DXVECTOR3 flightDirection;
    IgnitionParam smokeParam, trailPuff;
    float lastPuffTime = 0;
    bool puffDue = true;
    D3DCOLOR flameColour = D3DCOLOR_ARGB(255, 255, 128, 26);
    float flameMaxLength = 80;
    float flameUnit = 0.05f;
    RangeDrop rangeDrop;

    // What the draw reads, copied at the snapshot.
    struct Drawn {
        D3DXVECTOR3 velocity{0, 0, 0};
        float age = 0;
        float flashSize = 0, flashAlpha = 0, sideFlashHalfWidth = 0, sideFlashLength = 0;
    };
    Drawn drawn;
};
