// One weapon slot of a unit model at one detail level: where its shots
// leave (fire points), the weapon's own model, the glowing blades of a melee
// weapon and, for the heat-rod whip, the whip. Held weapons
// (AttachableWeaponObject3D) are separate models in the hand at the body's
// "w_grip1" node; built-in ones (InplantedWeapon) fire from nodes of the body.
//
// Threads: getFireMatrix runs on the battle logic thread (from the unit
// model's getFireMatrix, under the model's lock); drawing and the blades run
// on the main thread. Both only read the weapon after construction.
#pragma once

#include "commonlib/models/IObject3D.h"

#include <d3dx9math.h>

#include <cstdint>

class ICommandUnit;
struct WeaponSpec;

class IWeapon : public QZCommonLib::IObject3D {
public:
    ~IWeapon() override = default;

    // ------------------------------------------------------------ 1-6: the model face
    // drawPosed, drawShadowVolumes and drawPosedKeepMaterial draw the
    // weapon's own parts with the body's pose; drawAtFrame draws nothing;
    // boundingBox and hitTest answer for the unit model.

    // ------------------------------------------------------------ 7-8: fire points

    // The fire point's matrix in the body model's space, the body posed by
    // bodyPose (the unit model's pose face or a pose of one query of it);
    // the identity for an index without a fire point. Callers divide by
    // getFirePointCount only when it is not 0: a weapon may have none.
    virtual D3DXMATRIX* getFireMatrix(D3DXMATRIX* out, int32_t index, QZCommonLib::IPoseControle* bodyPose) = 0;
    virtual int32_t getFirePointCount() = 0;

    // ------------------------------------------------------------ 9-14: the whip

    virtual void updateWhip(float value) = 0;
    virtual void setWhipOwner(ICommandUnit* unit) = 0;
    virtual bool hasWhip() = 0;
    // The whip's reach; 0 without whip.
    virtual float getWhipValue() = 0;
    // The whip's two ends; the origin without whip.
    virtual D3DXVECTOR3* getWhipPointA(D3DXVECTOR3* out) = 0;
    virtual D3DXVECTOR3* getWhipPointB(D3DXVECTOR3* out) = 0;

    // ------------------------------------------------------------ 15-16: the cartridge eject point

    // 0 or 1.
    virtual int32_t getCt1Count() = 0;
    // "ct1" in the weapon model's space at its rest, or the identity; the
    // unit multiplies it by the model's weapon grip matrix.
    virtual D3DXMATRIX* getCt1Matrix(D3DXMATRIX* out) = 0;

    // ------------------------------------------------------------ 17-18: the blades

    // Makes the drawn blades of a melee weapon from its blade nodes.
    virtual void createBlades(const WeaponSpec& spec) = 0;
    // Main thread, in the unit's translucent pass (already at the unit's
    // place and heading): each blade at the weapon grip while the unit is
    // active.
    virtual void drawBlades(ICommandUnit* unit) = 0;
};
