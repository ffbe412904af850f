// A unit model at a place on the field, posed by a unit double: what the
// battle unit will do with its model, for the tests and benchmarks that draw
// models. Its solid pass and its shadow-caster face draw the posed model the
// ordinary way, inside the unit's place and heading, so that the renderer's
// installed shadow hook captures the same draw; its translucent pass draws
// the blades.
#pragma once

#include "tests/support/GameDoubles.h"

#include "commonlib/3Denv/ShadowCaster.h"
#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/framework/AutonomousObject.h"
#include "commonlib/models/OndemandSceneCache.h"
#include "game/units/VantorObject3D.h"

#include <d3dx9math.h>

#include <memory>

class PosedUnit : public QZCommonLib::AutonomousObject, public QZCommonLib::ShadowCaster {
public:
    PosedUnit(const VantorSpec& spec, QZCommonLib::OndemandSceneCache& cache, const D3DXVECTOR3& foot, float heading)
        : model_(std::make_unique<VantorObject3D>(spec, cache)), foot_(foot), heading_(heading) {
        unit.setModelRaw(model_.get());
        unit.shield = spec.shieldModel != nullptr;
    }

    // At rest, in a walk, or firing: the leg channel's animation frame, and
    // while the command is busy the upper channel's (both without the
    // weapon's offset, which the model adds).
    void pose(int32_t legFrame, bool busy = false, int32_t upperFrame = 0) {
        unit.setLegFrame(legFrame * VantorObject3D::kKeysPerFrame);
        unit.commandBusy = busy;
        unit.upperMotionFrame = upperFrame * VantorObject3D::kKeysPerFrame;
    }

    // The model's space in the world: the place, turned by the heading.
    D3DXMATRIX world() const {
        D3DXMATRIX turn, move;
        D3DXMatrixRotationY(&turn, heading_);
        D3DXMatrixTranslation(&move, foot_.x, foot_.y, foot_.z);
        return turn * move;
    }
    // A fire point of the weapon in slot at its fire frame, in the world.
    D3DXVECTOR3 firePoint(int32_t index, int32_t slot) {
        D3DXMATRIX fire;
        model_->getFireMatrix(&fire, &unit, index, slot);
        const D3DXMATRIX placed = fire * world();
        return {placed._41, placed._42, placed._43};
    }

    bool isListOwned() const override { return false; }
    void draw() override { drawModel(); }
    // The blades of the held weapon, as the battle unit's translucent pass
    // draws them.
    void drawTranslucent() override {
        model_->setPosition(foot_.x, foot_.y, foot_.z);
        model_->setHeading(heading_);
        model_->drawTranslucent(&unit);
    }
    void update(QZCommonLib::AutonomousObjectList&, float) override {}

    void position(float out[3]) const override {
        out[0] = foot_.x;
        out[1] = foot_.y;
        out[2] = foot_.z;
    }
    float radius() const override {
        const QZCommonLib::BoundingBox* box = model_->boundingBox();
        const D3DXVECTOR3 diagonal = box->corner(QZCommonLib::BoundingBox::kX1Y1Z1) - box->corner(QZCommonLib::BoundingBox::kX0Y0Z0);
        return D3DXVec3Length(&diagonal) / 2;
    }
    void drawShadowVolume() override { drawModel(); }

    VantorObject3D& model() { return *model_; }
    FakeCommandUnit unit;

private:
    void drawModel() {
        QZCommonLib::AbstractDX9Wrapper* framework = QZCommonLib::AbstractDX9Wrapper::instance();
        framework->pushMatrix();
        framework->translateBy(foot_);
        framework->rotateAxis(D3DXVECTOR3(0, 1, 0), heading_);
        model_->draw(&unit);
        framework->popMatrix();
    }

    std::unique_ptr<VantorObject3D> model_;
    D3DXVECTOR3 foot_;
    float heading_;
};
