// A unit model that is only a box: what the battle unit's ray test and the
// bullets' hit tests need of a model, without model files or a device. Its
// fire point k sits k units ahead of the unit (-z), 10 up; its whip reach is
// a field the test sets.
#pragma once

#include "commonlib/maths/BoundingBox.h"
#include "game/units/IVantorObject3D.h"

#include <d3dx9math.h>

class BoxUnitModel : public IVantorObject3D {
public:
    // A box of 2 x half wide and deep, height tall, standing on the unit's foot.
    explicit BoxUnitModel(float half = 6, float height = 20) : box_(-half, half, 0, height, -half, half) {}

    float whip = 0;

    using IVantorObject3D::drawShadowVolumes;
    void draw(ICommandUnit*) override {}
    void drawShadowVolumes(ICommandUnit*) override {}
    void drawKeepMaterial(ICommandUnit*) override {}
    D3DXMATRIX* getFireMatrix(D3DXMATRIX* out, ICommandUnit*, int32_t firePoint, int32_t) override {
        D3DXMatrixTranslation(out, 0, 10, -static_cast<float>(firePoint));
        return out;
    }
    float getWhipValue() override { return whip; }
    const QZCommonLib::BoundingBox* boundingBox() override { return &box_; }
    bool hitTest(QZCommonLib::Segment*, const D3DXMATRIX&, QZCommonLib::IPoseControle*) override { return false; }
    const D3DXMATRIX* localMatrix(const QZCommonLib::LinkedMesh*) override { return nullptr; }
    const D3DXMATRIX* parentMatrix(const QZCommonLib::LinkedMesh*) override { return nullptr; }

private:
    QZCommonLib::BoundingBox box_;
};
