// A weapon built into the body: its fire points are body nodes (the weapon record's
// fire node name and that name with "_1" to "_7", or for a melee weapon
// without one "b_start", "b_goal", "b_mid"), and it may carry a model of its
// own drawn at the grip. A heat-rod weapon also looks for the body's
// "HeatRod" node, on which its whip hangs.
#pragma once

#include "game/units/AttachableWeaponObject3D.h"
#include "game/units/CHeatRod.h"

class InplantedWeapon : public AttachableWeaponObject3D {
public:
    // The body level searched is the owner's first with lowDetail, else its
    // last. Throws std::runtime_error "<weapon name>:発射箇所が特定できません"
    // (cp932) for a weapon without fire node name that is not melee.
    InplantedWeapon(bool lowDetail, VantorObject3D& owner, QZCommonLib::IObject3D* model, const WeaponSpec& spec);
    ~InplantedWeapon() override;

    // The whip (when there is one), then the weapon's own model (when there
    // is one).
    void drawPosed(QZCommonLib::IPoseControle* pose) override;
    void drawShadowVolumes(QZCommonLib::IPoseControle* pose) override;
    void drawPosedKeepMaterial(QZCommonLib::IPoseControle* pose) override;
    // Its own model's box, or the unit model's without model.
    const QZCommonLib::BoundingBox* boundingBox() override;
    // The fire point posed with the body (already in the body's space).
    D3DXMATRIX* getFireMatrix(D3DXMATRIX* out, int32_t index, QZCommonLib::IPoseControle* bodyPose) override;

    // The whip's operations; without whip nothing, 0 and the origin.
    void updateWhip(float value) override;
    void setWhipOwner(ICommandUnit* unit) override;
    bool hasWhip() override { return whip_ != nullptr; }
    float getWhipValue() override;
    D3DXVECTOR3* getWhipPointA(D3DXVECTOR3* out) override;
    D3DXVECTOR3* getWhipPointB(D3DXVECTOR3* out) override;

    // Looks up the whip node in the owner's first body level with lowDetail,
    // else its last; when it is found, a new whip replaces the old one.
    void createWhip(bool lowDetail);
    int32_t getWhipNodeCount() const { return static_cast<int32_t>(whipNodes_.size()); }
    CHeatRod* whip() const { return whip_.get(); }

private:
    std::vector<QZCommonLib::LinkedMesh*> whipNodes_;  // at most 1
    std::unique_ptr<CHeatRod> whip_;
};
