// A weapon model held in the unit's hand at the body's "w_grip1" node. Its
// fire points are the model's nodes "weapon1", "weapon1_1" to "weapon1_4"
// that exist, its cartridge eject point "ct1", and the blade nodes
// "B_start", "B_goal", "B_mid" of a melee weapon also serve as fire points
// after the others.
#pragma once

#include "game/units/IBeamCutlery.h"
#include "game/units/IWeapon.h"

#include <memory>
#include <vector>

namespace QZCommonLib {
class LinkedMesh;
}
class VantorObject3D;

class AttachableWeaponObject3D : public IWeapon {
public:
    // owner holds the weapon and outlives it; model (the scene cache's) may
    // be null only for a built-in weapon. With lookUp the nodes are found by
    // name in the model and the blades made; without, every count is 0.
    // lowDetail is not used by a held weapon.
    AttachableWeaponObject3D(bool lowDetail, VantorObject3D& owner, QZCommonLib::IObject3D* model,
                             const WeaponSpec& spec, bool lookUp);
    ~AttachableWeaponObject3D() override;
    AttachableWeaponObject3D(const AttachableWeaponObject3D&) = delete;
    AttachableWeaponObject3D& operator=(const AttachableWeaponObject3D&) = delete;

    void drawPosed(QZCommonLib::IPoseControle* pose) override;
    void drawAtFrame(int32_t) override {}
    void drawShadowVolumes(QZCommonLib::IPoseControle* pose) override;
    void drawPosedKeepMaterial(QZCommonLib::IPoseControle* pose) override;
    // The unit model's.
    const QZCommonLib::BoundingBox* boundingBox() override;
    bool hitTest(QZCommonLib::Segment* query, const D3DXMATRIX& matrix, QZCommonLib::IPoseControle* pose) override;

    // A fire point, else a blade node of that index (counted from 0 like the
    // fire points), at the model's rest, times the grip posed by bodyPose.
    D3DXMATRIX* getFireMatrix(D3DXMATRIX* out, int32_t index, QZCommonLib::IPoseControle* bodyPose) override;
    int32_t getFirePointCount() override { return static_cast<int32_t>(firePoints_.size()); }

    void updateWhip(float) override {}
    void setWhipOwner(ICommandUnit*) override {}
    bool hasWhip() override { return false; }
    float getWhipValue() override { return 0; }
    D3DXVECTOR3* getWhipPointA(D3DXVECTOR3* out) override;
    D3DXVECTOR3* getWhipPointB(D3DXVECTOR3* out) override;

    int32_t getCt1Count() override { return static_cast<int32_t>(ct1Nodes_.size()); }
    D3DXMATRIX* getCt1Matrix(D3DXMATRIX* out) override;

    // With at least two blade nodes and a muzzle effect bound to a blade
    // factory, the blades of the effect's kind (BladeTable.h) on the nodes'
    // points at the model's rest; else none.
    void createBlades(const WeaponSpec& spec) override;
    // The blade in slot 0 or 1; null for none.
    IBeamCutlery* blade(int32_t slot) const { return blades_[slot & 1].get(); }
    void drawBlades(ICommandUnit* unit) override;

    int32_t getBladeNodeCount() const { return static_cast<int32_t>(bladeNodes_.size()); }
    QZCommonLib::IObject3D* model() const { return model_; }

protected:
    VantorObject3D& owner_;
    QZCommonLib::IObject3D* model_;
    std::vector<QZCommonLib::LinkedMesh*> firePoints_;  // at most 8
    std::vector<QZCommonLib::LinkedMesh*> ct1Nodes_;    // at most 1
    std::vector<QZCommonLib::LinkedMesh*> bladeNodes_;  // "B_start", "B_goal", "B_mid" that exist
    std::unique_ptr<IBeamCutlery> blades_[2];
};
