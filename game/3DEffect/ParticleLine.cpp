#include "game/3DEffect/ParticleLine.h"

#include "commonlib/framework/AbstractDX9Wrapper.h"
#include "commonlib/maths/Geometry.h"
#include "commonlib/models/Material.h"
#include "game/3DEffect/BillboardVertex.h"
#include "game/3DEffect/WhiteMaterial.h"

#include <algorithm>

using namespace QZCommonLib;

ParticleLine::ParticleLine(ICommandUnit*, int32_t pointCount, float pointSize, float lifetime, Material* material,
                           bool additive, float fadeRate, const float (&colour)[4], const D3DXVECTOR3& start,
                           const D3DXVECTOR3& velocity)
    : lifetime(lifetime),
      pointSize(pointSize),
      material(material),
      start(start),
      velocity(velocity),
      pointCount(std::max(pointCount, 1)),
      additive(additive),
      fadeRate(fadeRate),
      head_(start) {
    std::copy(std::begin(colour), std::end(colour), this->colour);
    points_.assign(static_cast<size_t>(this->pointCount), {start.x, start.y, start.z, 0xFFFFFFFF});
}

void ParticleLine::update(AutonomousObjectList&, float dt) {
    timer += dt;
    alpha -= dt * fadeRate;
    head_ += velocity * dt;
    if (timer >= lifetime || alpha <= 0) finished = true;
}

void ParticleLine::onSnapshot() {
    const D3DCOLOR c = billboardColour(colour[0], colour[1], colour[2], alpha);
    D3DXVECTOR3 back = velocity;
    normalizeSafe(&back);
    const int32_t last = pointCount - 1;
    D3DXVECTOR3 at = head_;
    for (int32_t k = last; k >= 0; --k) {
        if (k < last) at -= back * (static_cast<float>(last - k) / 30);
        points_[static_cast<size_t>(k)] = {at.x, at.y, at.z, c};
    }
}

void ParticleLine::drawTranslucent() {
    if (material == nullptr) return;
    AbstractDX9Wrapper* framework = AbstractDX9Wrapper::instance();
    IDirect3DDevice9* device = AbstractDX9Wrapper::getDevice();
    framework->loadIdentity();
    framework->applyWorldMatrix();
    applyWhiteMaterial();
    beginPointSprites(pointSize, additive);
    material->apply(D3DTOP_MODULATE);
    device->SetFVF(kPointSpriteFvf);
    device->DrawPrimitiveUP(D3DPT_POINTLIST, static_cast<UINT>(points_.size()), points_.data(),
                            sizeof(PointSpriteVertex));
    endPointSprites();
}
